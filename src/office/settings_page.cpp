/*
 * Runs the settings page's exchange with the service as coroutines: load() fetches the
 * organisation and the location list, loadCapabilities() then fills the fields of one location,
 * and save() sends both parts back. Two ids steer the location part: m_chosen is the location
 * picked, m_filledFor the one whose values the fields hold, and location values are sent only
 * while they agree. The page can be destroyed during a wait, so a QPointer is checked before
 * members are touched again. Views follow through the signals, which are raised after the state
 * they announce is set.
 */
#include "office/settings_page.h"

#include "core/service/api_rejected.h"
#include "core/service/staff_requests.h"
#include "i18n/settings_l.h"
#include "platform/clock.h"
#include "sync/offline_store.h"

#include <QPointer>

namespace velk::office {

const QString SettingsPage::kPermission = QStringLiteral("settings.manage");

SettingsPage::SettingsPage(OfflineStore &store, ServiceClient api, RosterUser user, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_savedTimer(new ClockTimer(this))
{
    m_savedTimer->setSingleShot(true);
    connect(m_savedTimer, &ClockTimer::timeout, this, [this] {
        m_saved = false;
        emit changed();
    });
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::setBusy(bool busy)
{
    m_busy = busy;
    emit changed();
}

std::optional<QString> SettingsPage::chosenName() const
{
    for (const Json &row : m_locations) {
        if (m_chosen && json::toText(row.value("id", Json())) == *m_chosen) {
            const auto name = row.find("name");
            // A listed location without a text name gives an empty string; nullopt is kept for a
            // chosen id that the list lacks.
            return name != row.end() && name->is_string() ? name->get<QString>() : QString();
        }
    }
    return std::nullopt;
}

QCoro::Task<> SettingsPage::load()
{
    if (!m_user.has(kPermission)) {
        m_error = settingsL().noAccess;
        emit changed();
        co_return;
    }
    QPointer self(this);
    m_error.reset();
    setBusy(true);
    std::optional<QString> failure;
    // Both answers stay local until both requests succeed, so a refused location list leaves org,
    // m_locations and m_chosen as they were.
    Json settings;
    Json locations;
    try {
        settings = co_await StaffRequests(m_api).orgSettings(m_user.id);
        if (!self)
            co_return;
        locations = co_await StaffRequests(m_api).locations().list(m_user.id);
    } catch (const ApiRejected &refused) {
        // Only a local is written here: the page may already be gone, and the check for that comes
        // after the handlers.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = settingsL().noConnection;
    }
    if (!self)
        co_return;
    if (failure) {
        m_error = failure;
        setBusy(false);
        co_return;
    }
    m_locations.clear();
    for (const Json &row : locations) {
        if (row.is_object())
            m_locations.append(row);
    }
    // Must be set before loadCapabilities() runs, because an answer is kept only when its id
    // equals m_chosen.
    m_chosen = m_api.locationId;
    org = SettingsOrgFields::fromJson(settings.is_object() ? settings : Json::object());
    m_orgLoaded = true;
    emit orgFilled();
    // Comes after org is filled, so a guard that calls snapshot() on baselineTaken() reads the new
    // values. On a reload it also stops earlier location edits from counting as changes.
    rebase();
    emit changed();
    co_await loadCapabilities(*m_chosen);
    if (!self)
        co_return;
    setBusy(false);
}

// The id is taken by value, so it still names the requested location after m_chosen moves on. If A
// is requested and B is chosen meanwhile, A's answer is dropped, and so is A's error text.
QCoro::Task<> SettingsPage::loadCapabilities(QString id)
{
    QPointer self(this);
    std::optional<QString> failure;
    Json answer;
    try {
        answer = co_await StaffRequests(m_api).locationCapabilities(id, m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = settingsL().noConnection;
    }
    // An answer for a location that is no longer chosen is dropped: it would
    // fill the fields with another location's values.
    if (!self || m_chosen != id)
        co_return;
    if (failure) {
        // After a failed switch m_filledFor still names the earlier location, so
        // locationEditable() is false and save() leaves the location part out.
        emit failed(*failure);
        co_return;
    }
    location = SettingsLocationFields::fromJson(answer.is_object() ? answer : Json::object());
    // The owner and the baseline are set before the signals, so a slot that asks
    // locationEditable() or locationChanged() gets an answer that fits the new fields.
    m_filledFor = id;
    m_locationBaseline = location.snapshot();
    emit locationFilled();
    emit changed();
}

bool SettingsPage::locationChanged() const
{
    return m_filledFor && !sameSnapshot(location.snapshot(), m_locationBaseline);
}

QCoro::Task<> SettingsPage::chooseLocation(QString id)
{
    // Choosing the current location again sends no request, so edits in its fields are not
    // overwritten.
    if (m_chosen == id)
        co_return;
    m_chosen = id;
    emit changed();
    co_await loadCapabilities(id);
}

void SettingsPage::keepLocation()
{
    ++m_pickerGeneration;
    emit changed();
}

void SettingsPage::rebase()
{
    m_locationBaseline = location.snapshot();
    emit baselineTaken();
}

Snapshot SettingsPage::snapshot() const
{
    // An unedited location part counts as an empty snapshot. Moving between two locations with
    // different values therefore does not look like an unsaved change.
    return Snapshot::list({org.snapshot(), locationChanged() ? location.snapshot() : Snapshot()});
}

QCoro::Task<std::optional<QString>> SettingsPage::save()
{
    // None here means that nothing was sent, not that a save succeeded.
    if (!canSave())
        co_return std::nullopt;
    QPointer self(this);
    m_saved = false;
    setBusy(true);
    // What is sent is what the fields hold now; a switch while the save runs
    // changes nothing of it.
    const Json orgFields = org.toJson();
    // Settled before the first wait. If the fields hold A's values while B is chosen, the target
    // is none and only the organisation is sent.
    const std::optional<QString> target = locationEditable() ? m_chosen : std::nullopt;
    const Json capabilities = location.toJson();
    std::optional<QString> failure;
    try {
        co_await StaffRequests(m_api).saveOrgSettings(orgFields, m_user.id);
        if (!self)
            co_return std::nullopt;
        // When this second request fails, the organisation is already stored, but the baseline
        // does not move, so the next save sends both again.
        if (target)
            co_await StaffRequests(m_api).saveLocationCapabilities(capabilities, *target, m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = settingsL().noConnection;
    }
    if (!self)
        co_return std::nullopt;
    if (!failure) {
        // The till takes the new values with the next snapshot.
        m_store.syncNow(); // one under way may have read them before the save
        m_saved = true;
        rebase();
        m_savedTimer->start(kSavedShownMs);
    }
    setBusy(false);
    co_return failure;
}

} // namespace velk::office
