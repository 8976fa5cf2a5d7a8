/*
 * Runs the requests of the locations page as coroutines and keeps the rows, the error and the busy
 * flag they lead to. A successful save or removal goes on into load, so the shown list comes from
 * the service and not from a local edit. Each change of state is announced by changed(). The page
 * may be destroyed during a wait, so a QPointer taken beforehand is tested before members are
 * touched again.
 */
#include "office/locations_page.h"

#include "core/service/api_rejected.h"
#include "core/service/staff_requests.h"
#include "i18n/locations_l.h"

#include <QPointer>

namespace velk::office {

const QString LocationsPage::kPermission = QStringLiteral("locations.manage");

namespace {

QString failureText(const std::exception &failure)
{
    // Only a refusal by the service brings its own text; any other exception, whatever its cause,
    // is shown as a missing connection.
    if (const auto *refused = dynamic_cast<const ApiRejected *>(&failure))
        return refused->text();
    return locationsL().noConnection;
}

} // namespace

LocationsPage::LocationsPage(ServiceClient api, RosterUser user, QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{}

// Also announces what was set just before it, so load stores its rows or error first and clears
// the flag last.
void LocationsPage::setBusy(bool busy)
{
    m_busy = busy;
    emit changed();
}

QString LocationsPage::rowText(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<QString>() : QString();
}

QString LocationsPage::expiryText(const std::optional<QDateTime> &expiresAt)
{
    if (!expiresAt || !expiresAt->isValid())
        return {};
    return expiresAt->toLocalTime().toString(QStringLiteral("HH:mm"));
}

QCoro::Task<> LocationsPage::load()
{
    if (!m_user.has(kPermission)) {
        m_error = locationsL().noAccess;
        emit changed();
        co_return;
    }
    QPointer self(this);
    m_error.reset();
    setBusy(true);
    try {
        const Json list = co_await StaffRequests(m_api).locations().list(m_user.id);
        if (!self)
            co_return;
        QList<Json> rows;
        for (const Json &row : list) {
            if (row.is_object())
                rows.append(row);
        }
        // Replaced only after a successful request: when a reload fails, the earlier rows stay
        // next to the error.
        m_rows = std::move(rows);
    } catch (const std::exception &failure) {
        // An exception also arrives after the wait, so the page may be gone here too.
        if (!self)
            co_return;
        m_error = failureText(failure);
    }
    setBusy(false);
}

QCoro::Task<std::optional<QString>> LocationsPage::save(std::optional<Json> row, QString name,
                                                        QString address)
{
    QPointer self(this);
    setBusy(true);
    std::optional<QString> failure;
    // The body is built before the wait: the compiler cannot keep a braced
    // list alive across it.
    Json fields = Json::object();
    // The id is sent only for an existing location; a new one goes out with name and address
    // alone.
    if (row)
        fields["id"] = rowText(*row, "id");
    fields["name"] = name.trimmed();
    fields["address"] = address.trimmed();
    try {
        if (row)
            co_await StaffRequests(m_api).locations().update(std::move(fields), m_user.id);
        else
            co_await StaffRequests(m_api).locations().create(std::move(fields), m_user.id);
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    // With the page gone there is nobody to show an error to, so the result is the same as on
    // success.
    if (!self)
        co_return std::nullopt;
    if (failure) {
        setBusy(false);
        co_return failure;
    }
    // The busy flag stays set into load, which clears it once the list request ends. A failed
    // reload lands in m_error and is not returned, because the write itself went through.
    co_await load();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> LocationsPage::remove(Json row)
{
    QPointer self(this);
    setBusy(true);
    std::optional<QString> failure;
    try {
        co_await StaffRequests(m_api).locations().remove(rowText(row, "id"), m_user.id);
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    if (!self)
        co_return std::nullopt;
    // On failure the list is not reloaded, so the flag has to be cleared here.
    if (failure) {
        setBusy(false);
        co_return failure;
    }
    co_await load();
    co_return std::nullopt;
}

QCoro::Task<std::variant<PairingCodeResult, QString>> LocationsPage::pairingCode(Json row)
{
    QPointer self(this);
    setBusy(true);
    const auto id = row.find("id");
    // A missing or non-text id is passed on as no target, not as an empty text.
    const std::optional<QString> target =
        id != row.end() && id->is_string() ? std::optional(id->get<QString>()) : std::nullopt;
    std::variant<PairingCodeResult, QString> out;
    try {
        out = co_await StaffRequests(m_api).pairingCode(target, m_user.id);
    } catch (const std::exception &error) {
        out = failureText(error);
    }
    // No reload follows here, so both outcomes clear the flag. `out` belongs to the coroutine and
    // can be returned even when the page is gone.
    if (self)
        setBusy(false);
    co_return out;
}

} // namespace velk::office
