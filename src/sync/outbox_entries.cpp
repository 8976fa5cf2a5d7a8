/*
 * Builds the JSON entries of queued operations and later turns a stored entry back into the single
 * request that replays it. Most builders with a service path go through generic, which puts the
 * request body under "body" and lays display and bookkeeping keys beside it; the typed kinds write
 * flat fields instead. replayCallFor reads an entry kind by kind through the required and optional
 * readers, which throw MalformedEntry on a bad member, so a builder and its branch there must
 * agree on key names and types. The clientUuid is fixed when the entry is built, so repeated
 * replays of one entry carry the same key.
 */
#include "sync/outbox_entries.h"
#include "core/http/url_encoding.h"
#include "core/uuid.h"

#include "core/service/wire_time.h"
#include "platform/clock.h"

#include <cmath>

namespace velk::sync {

namespace outbox {

namespace {

QString nowUtc()
{
    return wire::utcIso(Clock::instance().now());
}

Json texts(const QStringList &list)
{
    return json::fromStringList(list);
}

// The reference may be a service id or the "client:" form from orderRef, so it goes through
// url::segment as one path segment before callers append an action such as "/refund".
QString orderPath(const QString &ref)
{
    return QStringLiteral("/api/orders/") + url::segment(ref);
}

QString tablePath(const QString &tableId)
{
    return QStringLiteral("/api/tables/") + url::segment(tableId);
}

// ---- required members ----

[[noreturn]] void malformed(const char *key, const char *what)
{
    // The member name leads the text, as in "status is missing". Because this never returns, the
    // readers below can dereference their pointer right after the null check without an else
    // branch.
    throw MalformedEntry(QStringLiteral("%1 %2").arg(QLatin1String(key), QLatin1String(what)).toStdString());
}

// The pointer aims into the entry itself, so it holds only while the entry lives and is not
// changed. Null means the key is absent; a key holding JSON null gives a valid pointer, and the
// callers tell the two apart.
const Json *member(const Json &entry, const char *key)
{
    const auto it = entry.find(key);
    return it == entry.end() ? nullptr : &*it;
}

// A JSON null counts as a wrong type here, not as absent, and an empty text passes: only presence
// and type are checked.
QString requiredText(const Json &entry, const char *key)
{
    const Json *value = member(entry, key);
    if (!value)
        malformed(key, "is missing");
    if (!value->is_string())
        malformed(key, "is not a text");
    return QString::fromStdString(value->get<std::string>());
}

// Absent and null read as none; anything but a text is malformed.
std::optional<QString> optionalText(const Json &entry, const char *key)
{
    const Json *value = member(entry, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        malformed(key, "is not a text");
    return QString::fromStdString(value->get<std::string>());
}

// One element of another type fails the whole list, so a replay never goes out with part of the
// ids the operation named. An empty list is accepted.
QStringList requiredTexts(const Json &entry, const char *key)
{
    const Json *value = member(entry, key);
    if (!value)
        malformed(key, "is missing");
    if (!value->is_array())
        malformed(key, "is not a list");
    QStringList out;
    for (const Json &item : *value) {
        if (!item.is_string())
            malformed(key, "holds a value that is not a text");
        out.append(QString::fromStdString(item.get<std::string>()));
    }
    return out;
}

// None and an empty list stay distinct: absent or null gives none, while [] gives a list with no
// elements. Anything else is held to the rules of requiredTexts.
std::optional<QStringList> optionalTexts(const Json &entry, const char *key)
{
    const Json *value = member(entry, key);
    if (!value || value->is_null())
        return std::nullopt;
    return requiredTexts(entry, key);
}

// Only the outer type is checked; the elements are passed on as they are. The reference points
// into the entry, so a caller that outlives the entry must copy it.
const Json &requiredArray(const Json &entry, const char *key)
{
    const Json *value = member(entry, key);
    if (!value)
        malformed(key, "is missing");
    if (!value->is_array())
        malformed(key, "is not a list");
    return *value;
}

// Money that may come as a fraction: truncated; absent or null is 0.
qint64 wholeAmount(const Json &entry, const char *key)
{
    const Json *value = member(entry, key);
    if (!value || value->is_null())
        return 0;
    if (!value->is_number())
        malformed(key, "is not a number");
    // Integers are taken directly, without a detour through double that could round large values.
    if (value->is_number_integer())
        return value->get<qint64>();
    const double number = value->get<double>();
    // The conversion to qint64 is undefined for values that do not fit, so the check must come
    // first. The limit also lies below 2^53, where a double still holds each whole number exactly.
    // Truncation goes toward zero: 12.9 gives 12 and -12.9 gives -12.
    if (!std::isfinite(number) || std::fabs(number) > 9.0e15)
        malformed(key, "is out of range");
    return qint64(number);
}

// A generic entry's path goes after the service's base address, so it must
// be one of the service's own paths: nothing that could name another host
// or climb out of /api.
QString requiredPath(const Json &entry)
{
    const QString path = requiredText(entry, "_path");
    if (!path.startsWith(u"/api/"))
        malformed("_path", "is not a service path");
    // Refuses control characters, the space and backslash, and also '?', '#' and '@', so the path
    // can bring no query or fragment of its own.
    for (const QChar c : path) {
        if (c.unicode() <= 0x20 || c == u'\\' || c == u'?' || c == u'#' || c == u'@' || c.unicode() == 0x7f)
            malformed("_path", "is not a service path");
    }
    // Whole segments are compared, so "/api/orders/../shifts" fails at its fourth segment, "..",
    // while a segment like "a..b" passes.
    for (const QStringView segment : QStringView(path).split(u'/')) {
        if (segment == u"." || segment == u"..")
            malformed("_path", "is not a service path");
    }
    return path;
}

// The text under `key` of an entry, or none where the entry is no object or
// the key holds no text.
std::optional<QString> textAt(const Json &entry, const char *key)
{
    // Unlike requiredText this never throws, so the classifying functions below can be called on
    // an entry that replayCallFor would refuse.
    if (!entry.is_object())
        return std::nullopt;
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

// ---- reading entries ----------------------------------------------------------

std::optional<QString> kindOf(const Json &entry)
{
    return textAt(entry, "_kind");
}

std::optional<QString> clientUuidOf(const Json &entry)
{
    return textAt(entry, "clientUuid");
}

// An entry without a readable kind counts as money, so an unknown or damaged entry falls on the
// careful side. A new kind is money too until it is listed here.
bool isMoney(const Json &entry)
{
    const auto k = kindOf(entry);
    return !k || (*k != QLatin1String(kind::itemsStatus) && *k != QLatin1String(kind::orderStatus) &&
                  *k != QLatin1String(kind::precheck) && *k != QLatin1String(kind::fireCourse));
}

// Not the complement of isMoney: a fired course is in neither group, so it is no money entry and
// yet is not dropped when refused. An entry without a kind is not dropped either.
bool droppedWhenRefused(const Json &entry)
{
    const auto k = kindOf(entry);
    return k && (*k == QLatin1String(kind::itemsStatus) || *k == QLatin1String(kind::orderStatus) ||
                 *k == QLatin1String(kind::precheck));
}

// Only top-level keys are filtered; an underscore key inside a nested object stays. For a cash
// entry this strips "_kind" and "_shiftId" and leaves the action's body, including its clientUuid.
Json withoutOwnKeys(const Json &entry)
{
    Json out = Json::object();
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (!it.key().starts_with('_'))
            out[it.key()] = it.value();
    }
    return out;
}

QString orderRef(const Json &order)
{
    if (order.is_object()) {
        if (const auto id = order.find("id"); id != order.end() && id->is_string())
            return QString::fromStdString(id->get<std::string>());
    }
    // Reached when the id is absent or not a text. An order with clientUuid "u1" gives
    // "client:u1"; with neither member the result is the bare prefix, which identifies no order.
    return QStringLiteral("client:") + clientUuidOf(order).value_or(QString());
}

// ---- builders -------------------------------------------------------------------

Json itemsStatus(const QString &orderId, const QStringList &itemIds, const QString &status)
{
    return Json{{"_kind", kind::itemsStatus},
                {"clientUuid", newUuid()},
                {"orderId", orderId},
                {"itemIds", texts(itemIds)},
                {"status", status}};
}

// The null written for a missing user reads back as none through optionalText, so the replay can
// tell "no user" from an empty user id.
Json orderStatus(const QString &orderId, const QString &status, const std::optional<QString> &userId)
{
    return Json{{"_kind", kind::orderStatus},
                {"clientUuid", newUuid()},
                {"orderId", orderId},
                {"status", status},
                {"userId", userId ? Json(*userId) : Json()}};
}

Json precheck(const QString &orderId)
{
    return Json{{"_kind", kind::precheck}, {"clientUuid", newUuid()}, {"orderId", orderId}};
}

// The clientUuid is the caller's and is never replaced here, so a replay repeats the key of an
// earlier direct attempt. Both expect lists are written even when empty, so they come back as
// empty lists and not as none.
Json closeTab(const CloseTab &op)
{
    return Json{{"_kind", kind::closeTab},
                {"clientUuid", op.clientUuid},
                {"tableId", op.tableId},
                {"userId", op.userId},
                {"payments", op.payments.is_array() ? op.payments : Json::array()},
                {"total", op.total},
                {"tip", op.tip},
                {"serviceCharge", op.serviceCharge},
                {"expectOrderIds", texts(op.expectOrderIds)},
                {"expectClientUuids", texts(op.expectClientUuids)},
                {"createdAt", nowUtc()}};
}

Json cashOp(const QString &shiftId, const Json &body)
{
    // No clientUuid is made here: the body must already bring a text one, or replayCallFor throws
    // for this entry. The two store keys are set after the copy, so they replace keys of the same
    // name in the body.
    Json entry = body.is_object() ? body : Json::object();
    entry["_kind"] = kind::cash;
    entry["_shiftId"] = shiftId;
    return entry;
}

Json generic(const QString &kindName, const QString &path, const Json &body, const Json &overlay,
             const std::optional<QString> &clientUuid)
{
    const QString uuid = clientUuid.value_or(newUuid());
    Json sent = body.is_object() ? body : Json::object();
    // The same uuid goes into the sent body and the entry, replacing one the body already had, so
    // the queue and the service know the operation by one key.
    sent["clientUuid"] = uuid;
    Json entry = {{"_kind", kindName}, {"clientUuid", uuid},      {"_method", "POST"},
                  {"_path", path},     {"body", std::move(sent)}, {"createdAt", nowUtc()}};
    // The overlay touches only the top level and never the sent body. With body {status} and
    // overlay {total: 500}, the entry gains total 500 while the service still gets just status and
    // clientUuid. An overlay key named "_path" or "body" would replace the request's own member,
    // so overlays must avoid those names.
    if (overlay.is_object()) {
        for (auto it = overlay.begin(); it != overlay.end(); ++it)
            entry[it.key()] = it.value();
    }
    return entry;
}

// No clientUuid is passed on, so each call makes a separate operation with a new key. An unknown
// table leaves the key out altogether instead of writing null. The total serves local readers and
// is not in the request body.
Json cancelOrder(const QString &orderRef, const QString &reason, const std::optional<QString> &tableId,
                 qint64 total)
{
    const Json body = {{"status", "cancelled"}, {"cancelReason", reason}};
    Json overlay = {{"orderRef", orderRef}};
    if (tableId)
        overlay["tableId"] = *tableId;
    overlay["total"] = total;
    return generic(QLatin1String(kind::cancelOrder), orderPath(orderRef) + QStringLiteral("/status"), body,
                   overlay);
}

Json fireCourse(const FireCourse &op)
{
    const QString firedAt = nowUtc(); // read before the entry's own time
    Json items = Json::array();
    if (op.items.is_array()) {
        // Each item is copied so that op stays unchanged, and all copies share one firing time.
        // Items that are not objects are kept as they are. The list goes into the overlay only;
        // the service is told just the user and the course.
        for (Json item : op.items) {
            if (item.is_object())
                item["firedAt"] = firedAt;
            items.push_back(std::move(item));
        }
    }
    const Json body = {{"userId", op.userId}, {"course", op.course}};
    const Json overlay = {{"tableId", op.tableId},
                          {"orderRef", op.orderRef},
                          {"course", op.course},
                          {"items", std::move(items)}};
    return generic(QLatin1String(kind::fireCourse), orderPath(op.orderRef) + QStringLiteral("/fire-course"),
                   body, overlay, op.clientUuid);
}

// Uses the close-tab path of the table but replays through the Send route, because its kind
// differs from closeTab and it carries its own path. The amount appears twice at the top level, as
// "amount" and as "total", and the body holds only the payments.
Json payGuest(const PayGuest &op)
{
    const Json payments = op.payments.is_array() ? op.payments : Json::array();
    const Json body = {{"userId", op.userId},
                       {"guest", op.guest},
                       {"payments", payments},
                       {"expectOrderIds", texts(op.expectOrderIds)},
                       {"expectClientUuids", texts(op.expectClientUuids)}};
    const Json overlay = {{"tableId", op.tableId},
                          {"guest", op.guest},
                          {"amount", op.amount},
                          {"payments", payments},
                          {"total", op.amount}};
    return generic(QLatin1String(kind::payGuest), tablePath(op.tableId) + QStringLiteral("/close-tab"), body,
                   overlay, op.clientUuid);
}

// The body names the source order, and the path names the target that receives it. The moved items
// and both table ids stay in the overlay for local readers.
Json merge(const Merge &op)
{
    const Json body = {{"userId", op.userId}, {"sourceOrderId", op.sourceRef}};
    const Json overlay = {{"tableId", op.tableId},
                          {"fromTableId", op.fromTableId},
                          {"orderRef", op.orderRef},
                          {"sourceRef", op.sourceRef},
                          {"items", op.items.is_array() ? op.items : Json::array()}};
    return generic(QLatin1String(kind::merge), orderPath(op.orderRef) + QStringLiteral("/merge"), body,
                   overlay, op.clientUuid);
}

Json moveItem(const MoveItem &op)
{
    const auto id = op.item.is_object() ? op.item.find("id") : op.item.end();
    // The object test comes first so that the iterator is never dereferenced for another type.
    // Without a text id no item path could be formed, so this fails at build time and nothing is
    // queued.
    if (!op.item.is_object() || id == op.item.end() || !id->is_string())
        throw JsonShapeError("the moved item has no text id");
    const QString itemId = QString::fromStdString(id->get<std::string>());
    // Chosen once and stored in the body, so every replay of this entry names the same new order.
    // It is separate from the clientUuid, which names the move itself.
    const QString newOrder = newUuid();
    const Json body = {
        {"userId", op.userId}, {"targetTableId", op.toTableId}, {"newOrderClientUuid", newOrder}};
    const Json overlay = {
        {"tableId", op.tableId},         {"toTableId", op.toTableId}, {"toTableName", op.toTableName},
        {"orderId", op.orderId},         {"itemId", itemId},          {"item", op.item},
        {"newOrderClientUuid", newOrder}};
    return generic(QLatin1String(kind::moveItem),
                   orderPath(op.orderId) + QStringLiteral("/items/") + url::segment(itemId) +
                       QStringLiteral("/move"),
                   body, overlay, op.clientUuid);
}

// An empty reason is sent as null and not as an empty text. The order number is only in the
// overlay, since the path already identifies the order.
Json refund(const Refund &op)
{
    // The body the direct request sent, so that a replay is the same refund.
    const Json body = {{"userId", op.userId},
                       {"amount", op.amount},
                       {"method", op.method},
                       {"reason", op.reason.isEmpty() ? Json(nullptr) : Json(op.reason)}};
    const Json overlay = {
        {"orderId", op.orderId}, {"number", op.number}, {"total", op.amount}, {"method", op.method}};
    return generic(QLatin1String(kind::refund), orderPath(op.orderId) + QStringLiteral("/refund"), body,
                   overlay, op.clientUuid);
}

// Built by hand because generic would add a clientUuid to the body and stamp the current time.
// Here createdAt is the opening time given by the caller, and the opening cash doubles as the
// entry's total.
Json openShift(const QString &shiftId, const QString &locationId, const QString &openedById,
               qint64 openingCash, const QString &openedAt)
{
    // The offline id names the shift on the service as well, so it is the
    // only idempotency key; the body carries no clientUuid.
    return Json{{"_kind", kind::openShift},
                {"clientUuid", shiftId},
                {"_method", "POST"},
                {"_path", "/api/shifts"},
                {"body",
                 {{"id", shiftId},
                  {"locationId", locationId},
                  {"openedById", openedById},
                  {"openingCash", openingCash},
                  {"openedAt", openedAt}}},
                {"createdAt", openedAt},
                {"total", openingCash}};
}

// Also bypasses generic, which writes POST only. The uuid stands both in the entry, where
// replayCallFor requires it, and in the body, where the service reads it; the two must stay equal.
Json closeShift(const QString &shiftId, qint64 countedCash, const QString &closedById,
                const QString &closedAt, const QString &uuid)
{
    return Json{{"_kind", kind::closeShift},
                {"clientUuid", uuid},
                {"_method", "PATCH"},
                {"_path", "/api/shifts"},
                {"body",
                 {{"clientUuid", uuid},
                  {"shiftId", shiftId},
                  {"closedById", closedById},
                  {"countedCash", countedCash},
                  {"closedAt", closedAt}}},
                {"createdAt", closedAt},
                {"total", countedCash}};
}

// ---- replay -----------------------------------------------------------------------

ReplayCall replayCallFor(const Json &entry)
{
    if (!entry.is_object())
        throw MalformedEntry("the entry is not an object");
    const Json *kindValue = member(entry, "_kind");
    // kindOf gives none for a kind that is not a text, just as for a new order. Without this check
    // such an entry would be taken for an order and posted as one.
    if (kindValue && !kindValue->is_string())
        malformed("_kind", "is not a text");
    const QString k = kindOf(entry).value_or(QString());

    ReplayCall call;
    // The kinds with flat fields are matched before the "_path" test below, since their builders
    // write no path and they would otherwise fall into the order branch.
    if (k == QLatin1String(kind::itemsStatus)) {
        call.via = ReplayCall::Via::ItemsStatus;
        call.orderId = requiredText(entry, "orderId");
        call.itemIds = requiredTexts(entry, "itemIds");
        call.status = requiredText(entry, "status");
        call.clientUuid = requiredText(entry, "clientUuid");
        return call;
    }
    if (k == QLatin1String(kind::closeTab)) {
        call.via = ReplayCall::Via::CloseTab;
        call.tableId = requiredText(entry, "tableId");
        call.userId = requiredText(entry, "userId");
        call.payments = requiredArray(entry, "payments");
        call.clientUuid = requiredText(entry, "clientUuid");
        call.extras.clientUuid = call.clientUuid;
        call.extras.tip = wholeAmount(entry, "tip");
        call.extras.serviceCharge = wholeAmount(entry, "serviceCharge");
        // None is kept apart from an empty list, so an entry lacking the key does not turn into
        // one that expects no orders.
        call.extras.expectOrderIds = optionalTexts(entry, "expectOrderIds");
        call.extras.expectClientUuids = optionalTexts(entry, "expectClientUuids");
        return call;
    }
    if (k == QLatin1String(kind::precheck)) {
        call.via = ReplayCall::Via::Send;
        call.orderId = requiredText(entry, "orderId");
        // The path is worked out from the order id at replay, and the method keeps ReplayCall's
        // default of POST.
        call.path = orderPath(call.orderId) + QStringLiteral("/precheck");
        call.body = Json::object();
        return call;
    }
    if (k == QLatin1String(kind::orderStatus)) {
        call.via = ReplayCall::Via::OrderStatus;
        call.orderId = requiredText(entry, "orderId");
        call.status = requiredText(entry, "status");
        call.userId = optionalText(entry, "userId");
        call.clientUuid = requiredText(entry, "clientUuid");
        return call;
    }
    // Without a path the entry is itself the body: a new order or a cash action. The clientUuid
    // has no underscore, so it survives the stripping and still reaches the service.
    if (!member(entry, "_path")) {
        call.clientUuid = requiredText(entry, "clientUuid");
        call.body = withoutOwnKeys(entry);
        if (k == QLatin1String(kind::cash)) {
            call.via = ReplayCall::Via::Cash;
            call.shiftId = requiredText(entry, "_shiftId");
        } else {
            // Kinds that need a path of their own never reach the orders route.
            static const QStringList pathKinds = {
                QLatin1String(kind::cancelOrder), QLatin1String(kind::fireCourse),
                QLatin1String(kind::payGuest),    QLatin1String(kind::merge),
                QLatin1String(kind::moveItem),    QLatin1String(kind::refund),
                QLatin1String(kind::openShift),   QLatin1String(kind::closeShift)};
            if (pathKinds.contains(k))
                malformed("_path", "is missing");
            call.via = ReplayCall::Via::Order;
        }
        return call;
    }
    // From here the entry describes its own request and the kind no longer matters. Method, path
    // and body are checked again because the entry comes from storage, not straight from a
    // builder.
    call.via = ReplayCall::Via::Send;
    const QString method = requiredText(entry, "_method");
    if (method != u"POST" && method != u"PATCH")
        malformed("_method", "is neither POST nor PATCH");
    call.method = method;
    call.path = requiredPath(entry);
    const Json *body = member(entry, "body");
    if (!body)
        malformed("body", "is missing");
    if (!body->is_object())
        malformed("body", "is not an object");
    call.body = *body;
    // Taken from the entry and not from the body, since the body of an opened shift has no
    // clientUuid.
    call.clientUuid = requiredText(entry, "clientUuid");
    return call;
}

} // namespace outbox

} // namespace velk::sync
