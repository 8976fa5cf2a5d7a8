// The manager's side of the till messages, and the owner's alert feed.
//
// A message written in the office is a till message like the seeded ones:
// it lands in the envelope of its location's tills (or every till) and
// leaves it again when deleted; the office list is the organisation's till
// messages, newest first, each with how many people have read it.
#include "resource_store.h"
#include "routes.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

// Guards the three office message routes below, so reading the list, sending and deleting all need
// the same permission.
const QString kMessagesSend = QStringLiteral("messages.send");
// In whole days; alertEvents compares in minutes, 7 * 24 * 60 = 10080, and an alert exactly that
// old is still shown.
constexpr qint64 kFeedDays = 7;

// Hands out a reference into the shared state, so the push_back and erase of the routes below
// change the stored messages themselves.
Json &officeTillMessages(StandIn &service)
{
    Json &all = service.state()["tillMessages"];
    // Indexing a missing key has just added it as null, so this test also turns a first use into
    // an empty array.
    if (!all.is_array())
        all = Json::array();
    return all;
}

QString actingUser(const Request &request)
{
    const Json body = request.json();
    // A `userId` that is not a string is passed over in favour of the query, since
    // get<std::string>() would throw on it.
    if (body.is_object() && body.contains("userId") && body["userId"].is_string())
        return QString::fromStdString(body["userId"].get<std::string>());
    return request.queryValue(QStringLiteral("userId"));
}

// A till message as the office reads it: the readers counted, not named.
Json officeView(const Json &message)
{
    // Works on a copy: erasing `readBy` from the stored message would lose who has read it.
    Json out = message;
    const Json readers = message.value("readBy", Json::array());
    out["readCount"] = readers.is_array() ? readers.size() : 0;
    out.erase("readBy");
    // The page can count on the key being there; null stands for every till, as in a message
    // posted without a location.
    if (!out.contains("locationId"))
        out["locationId"] = nullptr;
    return out;
}

// The pointer leads into the state's `locations` array, so it must be used before that array
// changes. An unknown id gives null.
const Json *messageLocation(StandIn &service, const QString &id)
{
    for (const Json &location : service.state()["locations"]) {
        if (textOf(location, "id") == id)
            return &location;
    }
    return nullptr;
}

Json locationChoices(StandIn &service)
{
    Json out = Json::array();
    for (const Json &location : service.state()["locations"])
        out.push_back(
            Json{{"id", location.value("id", Json(""))}, {"name", location.value("name", Json(""))}});
    return out;
}

void installStaffMessages(StandIn &service)
{
    const QString path = QStringLiteral("/api/pos/{loc}/messages/office");
    service.route("GET", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMessagesSend))
            return *no;
        Json messages = Json::array();
        const Json &all = officeTillMessages(service);
        // New messages are appended, so walking backwards gives the newest first without comparing
        // `createdAt`.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            messages.push_back(officeView(*it));
        return Reply::json(Json{{"messages", messages}, {"locations", locationChoices(service)}});
    });
    service.route("POST", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMessagesSend))
            return *no;
        const Json body = request.json();
        if (!body.is_object())
            return refused(400, QStringLiteral("Неверный запрос"));
        // Trimmed before the checks, so a title of spaces counts as empty and the stored text has
        // no outer blanks.
        const QString title = textOf(body, "title").trimmed();
        const QString text = textOf(body, "body").trimmed();
        if (title.isEmpty() || text.isEmpty())
            return refused(400, QStringLiteral("Нужны заголовок и текст"));
        // QString counts UTF-16 units, so an emoji outside the basic plane takes two of the 200.
        // Exactly 200 and 4000 still pass.
        if (title.size() > 200 || text.size() > 4000)
            return refused(400, QStringLiteral("Слишком длинное сообщение"));
        // A missing key and an explicit null mean the same here: the message goes to every till.
        Json locationId = body.value("locationId", Json());
        if (!locationId.is_null()) {
            if (!locationId.is_string() || !messageLocation(service, textOf(body, "locationId")))
                return refused(404, QStringLiteral("Точка не найдена"));
        }
        const Json *author = service.staffById(actingUser(request));
        Json &all = officeTillMessages(service);
        std::string id;
        // Finds a free id by starting at the count plus one. If the first of two messages was
        // deleted, the one left is msg-office-2 and the count gives 2 again; the inner loop then
        // empties `id`, and the next round tries msg-office-3.
        for (size_t n = all.size() + 1; id.empty(); ++n) {
            id = "msg-office-" + std::to_string(n);
            for (const Json &row : all)
                id = row.value("id", std::string()) == id ? std::string() : id;
        }
        // `locationId` and `allLocations` are set from the same value, so they cannot disagree:
        // null goes with true, a location's id with false.
        Json message{{"id", id},
                     {"title", str(title)},
                     {"body", str(text)},
                     {"important", body.value("important", false) == true},
                     {"kind", "news"},
                     {"authorName", author ? author->value("name", Json("")) : Json("")},
                     {"locationId", locationId},
                     {"allLocations", locationId.is_null()},
                     {"createdAt", str(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))},
                     {"readBy", Json::array()}};
        all.push_back(message);
        return Reply::json(officeView(message));
    });
    service.route("DELETE", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMessagesSend))
            return *no;
        const std::string id = request.queryValue(QStringLiteral("id")).toStdString();
        Json &all = officeTillMessages(service);
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (it->value("id", std::string()) == id) {
                // Erasing invalidates the iterator, so the handler must return at once instead of
                // going on with the loop.
                all.erase(it);
                return Reply::json(Json{{"ok", true}});
            }
        }
        return refused(404, QStringLiteral("Сообщение не найдено"));
    });
}

// The seeded alerts of the last seven days, newest first, named in the
// asked language (Russian where the seed has no such name).
Json alertEvents(StandIn &service, const QString &locale)
{
    // Read once, so that the ages of all alerts are taken back from the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A copy, so the sort leaves the seeded order in the state as it was.
    Json seeded = service.state().value("alerts", Json::array());
    // A smaller age is newer and comes first. The stable sort keeps seed order among equal ages,
    // and an alert without an age counts as happening now.
    std::stable_sort(seeded.begin(), seeded.end(), [](const Json &a, const Json &b) {
        return a.value("minutesAgo", 0) < b.value("minutesAgo", 0);
    });
    Json events = Json::array();
    for (const Json &alert : seeded) {
        const qint64 minutesAgo = alert.value("minutesAgo", qint64(0));
        if (minutesAgo > kFeedDays * 24 * 60)
            continue;
        // The seed holds ages, not dates, so the feed never goes stale: with `minutesAgo` 90, `at`
        // is 5400 seconds before the request.
        Json event{{"at", str(now.addSecs(-minutesAgo * 60).toString(Qt::ISODateWithMs))},
                   {"action", alert.value("action", Json(""))}};
        // When neither the asked language nor `ru` is there, `actionLabel` is left out and the
        // reader has just the `action` key.
        const Json labels = alert.value("labels", Json::object());
        if (labels.is_object() && labels.contains(locale.toStdString()))
            event["actionLabel"] = labels[locale.toStdString()];
        else if (labels.is_object() && labels.contains("ru"))
            event["actionLabel"] = labels["ru"];
        if (const Json *member = service.staffById(textOf(alert, "userId")))
            event["userName"] = member->value("name", Json(""));
        if (const Json *location = messageLocation(service, textOf(alert, "locationId")))
            event["locationName"] = location->value("name", Json(""));
        events.push_back(event);
    }
    return events;
}

// Every location's stock items with a minimum set that are at it or below.
Json lowStockItems(StandIn &service)
{
    Json items = Json::array();
    // Locations and rows are copied, so the loops hold no references into the state while
    // ResourceStore works on it.
    const Json locations = service.state()["locations"];
    for (const Json &location : locations) {
        const QString id = textOf(location, "id");
        const Json rows = ResourceStore(service, id, "stock").rows();
        for (const Json &row : rows) {
            const Json min = row.value("minQuantity", Json(0));
            const Json held = row.value("balance", Json(0));
            if (!min.is_number() || min.get<double>() <= 0)
                continue;
            // A balance that is missing or not a number counts as 0, so with a minimum of 5 such
            // an item is listed as low.
            const double balance = held.is_number() ? held.get<double>() : 0;
            // With a minimum of 5, a balance of 5 is listed and one of 5.5 is not.
            if (balance > min.get<double>())
                continue;
            items.push_back(Json{{"name", row.value("name", Json(""))},
                                 {"locationName", location.value("name", Json(""))},
                                 {"quantity", balance},
                                 {"minQuantity", min},
                                 {"unit", row.value("unit", Json(""))}});
        }
    }
    return items;
}

void installNotifications(StandIn &service)
{
    service.route("GET", QStringLiteral("/api/pos/{loc}/notifications"), [&service](Request &request) {
        if (auto no = denied(service, request, kSettingsManage))
            return *no;
        // If the settings are not an object, the answer falls back to not connected but enabled.
        const Json settings = service.state().value("orgSettings", Json::object());
        const Json chat = settings.is_object() ? settings.value("telegramChatId", Json()) : Json();
        // A chat id of spaces alone, or one that is not a string, counts as not connected.
        const bool connected =
            chat.is_string() && !QString::fromStdString(chat.get<std::string>()).trimmed().isEmpty();
        // As the settings page reads it: only an explicit false turns them off.
        const bool enabled =
            !settings.is_object() || settings.value("alertsEnabled", Json(true)) != Json(false);
        const QString locale = request.queryValue(QStringLiteral("locale"));
        return Reply::json(Json{{"events", alertEvents(service, locale)},
                                {"lowStock", lowStockItems(service)},
                                {"multiLocation", service.state()["locations"].size() > 1},
                                {"telegram", Json{{"connected", connected}, {"enabled", enabled}}}});
    });
}

} // namespace

// The file's one function outside the unnamed namespace. The handlers keep a reference to
// `service`, so it must outlive the routes registered here.
void installMessageRoutes(StandIn &service)
{
    installStaffMessages(service);
    installNotifications(service);
}

} // namespace standin
