/*
 * Keeps the list of sent messages in step with the service and words it for display. load()
 * replaces the list through apply(), while remove() and prepend() edit it in place after the
 * service has accepted the change. The optional around m_messages separates "nothing received yet"
 * from "no messages", and m_loads numbers the loads so that a late answer can be told from the
 * current one. Rows stay as the JSON that came, and the reading methods cope with absent or oddly
 * typed members by falling back to a default.
 */
#include "office/staff_message_list.h"

#include "core/numbers/format.h"
#include "core/office_widget_rules.h"
#include "core/service/api_rejected.h"
#include "core/service/staff_requests.h"
#include "office/office_rules.h"
#include "office/stock_captions.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>

namespace velk::office {

namespace {

// A missing key or a value of another type reads as an empty list, so after apply() m_messages
// always holds a value.
QList<Json> listAt(const Json &answer, const char *key)
{
    QList<Json> out;
    if (!answer.is_object())
        return out;
    const auto it = answer.find(key);
    if (it != answer.end() && it->is_array()) {
        for (const Json &row : *it)
            out.append(row);
    }
    return out;
}

} // namespace

StaffMessageList::StaffMessageList(ServiceClient api, RosterUser user, Texts texts, QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_texts(std::move(texts))
{}

QCoro::Task<> StaffMessageList::load()
{
    if (!officeCan(m_user, QString::fromLatin1(kPermission))) {
        // mayRetry() recognises this refusal by comparing texts, so another error with the same
        // wording would offer no retry either.
        m_error = m_texts.noRight;
        emit changed();
        co_return;
    }
    QPointer self(this);
    // Loads may overlap. If load 1 answers after load 2 has begun, its number 1 no longer equals
    // m_loads 2, so it changes nothing and leaves m_loading for load 2 to clear.
    const quint64 number = ++m_loads;
    m_loading = true;
    m_error.reset();
    emit changed();
    std::optional<Json> answer;
    std::optional<QString> failure;
    try {
        answer = co_await core::StaffRequests(m_api).officeMessages().list(m_user.id);
    } catch (const core::ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = m_texts.noConnection;
    }
    // The pointer is tested first, because m_loads can be read only while the object exists.
    if (!self || number != m_loads)
        co_return;
    // A failed load only sets the error; messages from an earlier load stay in the list.
    if (answer)
        apply(*answer);
    else
        m_error = failure;
    m_loading = false;
    emit changed();
}

void StaffMessageList::apply(const Json &answer)
{
    m_messages = listAt(answer, "messages");
    m_locations = listAt(answer, "locations");
}

QCoro::Task<std::optional<QString>> StaffMessageList::remove(QString id)
{
    QPointer self(this);
    try {
        co_await core::StaffRequests(m_api).officeMessages().remove(id, m_user.id);
    } catch (const core::ApiRejected &refused) {
        // The failure goes to the caller and not into m_error, which belongs to loading, and the
        // list keeps the message.
        co_return refused.text();
    } catch (const std::exception &) {
        co_return m_texts.noConnection;
    }
    // The service has already deleted the message, so the result is success even when the object
    // is gone or no list was loaded.
    if (self && m_messages) {
        m_messages->removeIf([&id](const Json &message) { return memberText(message, "id") == id; });
        emit changed();
    }
    co_return std::nullopt;
}

void StaffMessageList::prepend(const Json &message)
{
    // Without a list the message starts one, so messages() then has a value even though no load
    // has succeeded.
    if (!m_messages)
        m_messages.emplace();
    m_messages->prepend(message);
    emit changed();
}

QList<Json> StaffMessageList::matching(const QString &query) const
{
    QList<Json> out;
    if (!m_messages)
        return out;
    // Matches keep the order of the list.
    for (const Json &message : *m_messages) {
        if (officeSearchMatch(query,
                              {QVariant(memberText(message, "title")), QVariant(memberText(message, "body")),
                               QVariant(memberText(message, "authorName"))}))
            out.append(message);
    }
    return out;
}

bool StaffMessageList::multiLocation() const
{
    return m_locations.size() >= 2;
}

QString StaffMessageList::locationName(const Json &locationId) const
{
    if (locationId.is_null())
        return m_texts.allLocations;
    // Only null stands for all locations; a target of another type that is not text becomes an
    // empty id.
    const QString id =
        locationId.is_string() ? QString::fromStdString(locationId.get<std::string>()) : QString();
    // A location whose name is absent or null is passed over and ends in "?", just like an id that
    // is not listed.
    for (const Json &location : m_locations) {
        if (memberText(location, "id") == id && location.is_object() && location.contains("name") &&
            !location["name"].is_null()) {
            const QString name = memberText(location, "name");
            return name.isEmpty() ? QStringLiteral("?") : name;
        }
    }
    return QStringLiteral("?");
}

QString StaffMessageList::sub(const Json &message) const
{
    QStringList parts;
    const QString created = memberText(message, "createdAt");
    QDateTime at = QDateTime::fromString(created, Qt::ISODateWithMs);
    // The format without milliseconds is the second try. When neither fits, the time is left out
    // and the line starts with the next part.
    if (!at.isValid())
        at = QDateTime::fromString(created, Qt::ISODate);
    if (at.isValid())
        parts.append(fmtDateTime(at.toLocalTime()));
    if (multiLocation()) {
        // A message without a locationId is treated like one with null, so it is shown as meant
        // for all locations.
        const Json target = message.is_object() ? message.value("locationId", Json()) : Json();
        parts.append(locationName(target));
    }
    // The kind is tested before the author, so a system message shows the system label even when
    // it names one. Other messages without an author fall back to the news label.
    if (memberText(message, "kind") == u"system") {
        parts.append(m_texts.system);
    } else {
        const QString author = memberText(message, "authorName");
        parts.append(author.isEmpty() ? m_texts.news : author);
    }
    return parts.join(QStringLiteral(" · "));
}

qint64 StaffMessageList::readCount(const Json &message)
{
    if (!message.is_object())
        return 0;
    const auto it = message.find("readCount");
    // Reading as a double takes 4 and 4.0 alike, and the cast drops any fraction.
    return it != message.end() && it->is_number() ? qint64(it->get<double>()) : 0;
}

} // namespace velk::office
