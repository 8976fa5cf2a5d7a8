/*
 * Shared helpers for request handlers that work on the service's single JSON state. route() wraps
 * a handler so that the expected lists and maps exist before it runs; list(), byId() and
 * findOrder() then hand out references and pointers into that state, so writes through them change
 * it directly. The require functions answer with status 0 when access is granted and with a
 * finished error reply otherwise. tabOf() computes a table's bill from orders and guest payments
 * on each call, while remember() and replayed() work as a pair that lets a repeated request get
 * its first answer again.
 */
#include "pos_state.h"

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>

#include <cmath>

namespace standin::pos {

namespace {

// A key that is missing or of the wrong type is replaced by an empty container, which drops
// whatever it held; containers of the right type are not touched. A new list or map that handlers
// rely on belongs in one of these two tables.
void prepare(StandIn &service)
{
    static const char *const lists[] = {
        "orders",     "guestPayments", "shifts",       "reservations",    "waitlist",        "returns",
        "closedDays", "waiterDebts",   "tillMessages", "kitchenStations", "receiptSettings", "boards",
        "customers",  "tables",        "floorObjects", "locations",       "products",        "fiscalJobs"};
    static const char *const maps[] = {"_counters", "_done", "stopList", "floorImages", "store"};
    Json &state = service.state();
    for (const char *key : lists) {
        if (!state.contains(key) || !state[key].is_array())
            state[key] = Json::array();
    }
    for (const char *key : maps) {
        if (!state.contains(key) || !state[key].is_object())
            state[key] = Json::object();
    }
}

} // namespace

void route(StandIn &service, const QByteArray &method, const QString &pattern, StandIn::Handler handler)
{
    StandIn *svc = &service;
    // prepare() runs on each request and not once at registration, so a state replaced between
    // requests is still put in shape. The lambda keeps a pointer to the service, which must
    // outlive the route.
    service.route(method, pattern, [svc, handler = std::move(handler)](Request &request) {
        prepare(*svc);
        return handler(request);
    });
}

// Indexing the state creates a missing key as null, which then becomes an empty array, so this
// also works outside a route() handler. The reference is to the state itself, not a copy.
Json &list(StandIn &service, const char *key)
{
    Json &value = service.state()[key];
    if (!value.is_array())
        value = Json::array();
    return value;
}

// The first match is returned as a pointer into the array, so adding or removing elements can
// leave it dangling; look the element up again after such a change. Null means nothing was found.
// An id that is present has to be a string, because value() throws on another type.
Json *byId(Json &array, const QString &id)
{
    const std::string key = id.toStdString();
    for (auto &element : array) {
        if (element.is_object() && element.value("id", std::string()) == key)
            return &element;
    }
    return nullptr;
}

// Each prefix has its own counter, kept in the state so that numbering goes on for as long as the
// state does. With a counter of 4 under "order" the call stores 5 and returns "order-5"; a missing
// or non-integer counter starts again at 1.
QString nextId(StandIn &service, const QString &prefix)
{
    Json &counters = service.state()["_counters"];
    if (!counters.is_object())
        counters = Json::object();
    Json &counter = counters[prefix.toStdString()];
    const qint64 n = (counter.is_number_integer() ? counter.get<qint64>() : 0) + 1;
    counter = n;
    return prefix + u'-' + QString::number(n);
}

QString nowIso()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// The day is taken at UTC+5 whatever the host's time zone: 20:30 UTC is already 01:30 of the next
// day. Timestamps from nowIso() stay in UTC, so their date part can differ from this key.
QString todayKey()
{
    return QDateTime::currentDateTimeUtc().addSecs(5 * 3600).date().toString(Qt::ISODate);
}

// Reads the query string of the target, not the body. The first pair with the name wins, and a
// missing name and an empty value both come back as an empty string.
QString formValue(const Request &request, const QString &key)
{
    const qsizetype mark = request.target.indexOf('?');
    if (mark < 0)
        return {};
    for (const QByteArray &pair : request.target.mid(mark + 1).split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray name = eq < 0 ? pair : pair.left(eq);
        if (QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray(name).replace('+', ' '))) != key)
            continue;
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // Plus signs become spaces before percent decoding, so an encoded plus survives: "a%2Bb+c"
        // gives "a+b c". In the other order it would turn into a space too.
        return QString::fromUtf8(QByteArray::fromPercentEncoding(value.replace('+', ' ')));
    }
    return {};
}

// A missing key, a value of another type and a non-object all give an empty string, so callers can
// chain lookups without checking types first.
QString text(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

qint64 cashIn(const Json &payments)
{
    qint64 sum = 0;
    if (payments.is_array()) {
        for (const auto &payment : payments) {
            if (text(payment, "method") == u"cash")
                sum += number(payment, "amount");
        }
    }
    return sum;
}

qint64 returnAmount(const Json &goodsReturn)
{
    qint64 sum = 0;
    for (const auto &item : goodsReturn.value("items", Json::array())) {
        const Json qty = item.value("qty", Json(1));
        // The quantity is rounded to thousandths first, and then each item's amount to a whole
        // number before it is added. A price of 999 with a quantity of 0.3337 becomes 999 × 0.334
        // = 333.666, so 334.
        const double quantity = qty.is_number() ? std::round(qty.get<double>() * 1000) / 1000 : 1;
        sum += std::llround(double(number(item, "price")) * quantity);
    }
    return sum;
}

// Fractions are rounded with halves going away from zero, so 12.5 gives 13. Anything that is not a
// number counts as 0, which lets sums run over incomplete entries.
qint64 number(const Json &object, const char *key)
{
    if (!object.is_object())
        return 0;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return 0;
    return it->is_number_float() ? std::llround(it->get<double>()) : it->get<qint64>();
}

Reply requireDevice(const StandIn &service, const Request &request, const QString &locationId)
{
    const QString tokenLocation = service.tokenLocation(request.header("Authorization"));
    // The empty case has to come first, or an empty token location would equal an empty locationId
    // and pass the comparison below.
    if (tokenLocation.isEmpty())
        return Reply::message(401, QStringLiteral("Unauthorized"));
    if (tokenLocation != locationId)
        return Reply::message(403, QStringLiteral("Устройство другой точки"));
    return Reply::empty(0);
}

// requirePermission() takes a request, so one is built with just the user id in its body. None of
// the caller's own headers or body take part in the check.
Reply requireUser(const StandIn &service, const QString &userId, const QString &permission)
{
    Request asUser;
    const std::string body = Json{{"userId", userId.toStdString()}}.dump();
    asUser.body = QByteArray::fromStdString(body);
    return service.requirePermission(asUser, permission);
}

Reply requireStaff(const StandIn &service, const QString &userId, const QString &locationId)
{
    const Json *member = service.staffById(userId);
    if (!member)
        return Reply::message(403, QStringLiteral("Пользователь не найден"));
    // A member without the locationIds key also gets an empty array here, hence the contains()
    // test below: an explicit empty list grants access, a missing key ends in the 403.
    const Json ids = member->value("locationIds", Json::array());
    // An empty list means every location.
    if (ids.is_array() && ids.empty() && member->contains("locationIds"))
        return Reply::empty(0);
    for (const auto &id : ids) {
        if (id.is_string() && id.get<std::string>() == locationId.toStdString())
            return Reply::empty(0);
    }
    return Reply::message(403, QStringLiteral("Нет доступа к точке"));
}

// The reference is either an order id or "client:" followed by the order's clientUuid; the 7
// skipped characters are that prefix.
Json *findOrder(StandIn &service, const QString &ref)
{
    Json &orders = list(service, "orders");
    if (ref.startsWith(u"client:")) {
        const std::string uuid = ref.mid(7).toStdString();
        for (auto &order : orders) {
            if (order.value("clientUuid", std::string()) == uuid)
                return &order;
        }
        return nullptr;
    }
    return byId(orders, ref);
}

// Each line is rounded on its own, so totals are sums of whole amounts: 333 × 1.5 = 499.5 counts
// as 500. A missing quantity means 1.
qint64 lineAmount(const Json &line)
{
    const double qty = line.value("quantity", 1.0);
    return std::llround(double(number(line, "unitPrice")) * qty);
}

// Missing fields lean towards open: an order with neither `paid` nor `status` still belongs to the
// tab.
bool isOpenTabOrder(const Json &order)
{
    const std::string status = order.value("status", std::string());
    return !order.value("paid", false) && status != "cancelled" && status != "closed";
}

const Json *tableById(StandIn &service, const QString &tableId)
{
    return byId(list(service, "tables"), tableId);
}

// An unknown product still gets a name object, so callers can write the result into a row without
// a null check.
Json productName(StandIn &service, const QString &productId)
{
    const Json *product = byId(list(service, "products"), productId);
    if (product && product->contains("name"))
        return (*product)["name"];
    return Json{{"ru", "?"}};
}

// Gathers the open orders of one table into a bill and stores nothing. The sums use each order's
// stored total, discount and prepaid, while the guests' shares are added up from the line amounts.
// A table with no open orders gives zeros, nulls and empty lists, apart from unsettled guest
// payments.
Json tabOf(StandIn &service, const QString &tableId)
{
    Json orders = Json::array();
    qint64 total = 0;
    qint64 discount = 0;
    qint64 prepaid = 0;
    Json openedAt;
    Json guestCount;
    Json visitNumber;
    Json heldCourse;
    Json servedBy = Json::array();
    QString locationId;
    // What each guest's lines come to; a line without a guest is the first guest's.
    QMap<qint64, qint64> owed;
    for (const auto &order : list(service, "orders")) {
        if (text(order, "tableId") != tableId || !isOpenTabOrder(order))
            continue;
        locationId = text(order, "locationId");
        Json items = Json::array();
        for (const auto &line : order.value("lines", Json::array())) {
            const Json *product = byId(list(service, "products"), text(line, "productId"));
            // A key present on the line wins even when it is null; the product is asked only when
            // the line lacks the key.
            const auto fromProduct = [&](const char *key) {
                return line.contains(key) ? line[key] : product ? product->value(key, Json()) : Json();
            };
            items.push_back(
                {{"id", line.value("id", Json())},
                 {"productId", line.value("productId", Json())},
                 {"name", productName(service, text(line, "productId"))},
                 {"quantity", line.value("quantity", Json(1))},
                 {"unitPrice", line.value("unitPrice", Json(0))},
                 {"soldByWeight",
                  fromProduct("soldByWeight").is_boolean() ? fromProduct("soldByWeight") : Json(false)},
                 {"unit", fromProduct("unit")},
                 {"modifiers", line.value("modifiers", Json::array())},
                 {"guest", line.value("guest", Json())},
                 {"course", line.value("course", Json())},
                 {"firedAt", line.value("firedAt", Json())},
                 {"note", line.value("note", Json())},
                 {"station", fromProduct("station")},
                 {"type", fromProduct("type")},
                 {"promotionId", line.value("promotionId", Json())}});
            const qint64 guest = line.value("guest", Json()).is_number() ? number(line, "guest") : 1;
            owed[guest] += lineAmount(line);
            const Json course = line.value("course", Json());
            // A course is held until its line has a firedAt, and the lowest held course is
            // reported: with courses 2 and 3 both unfired, that is 2.
            const bool held = course.is_number() && line.value("firedAt", Json()).is_null();
            if (held && (heldCourse.is_null() || number(line, "course") < heldCourse.get<qint64>()))
                heldCourse = number(line, "course");
        }
        orders.push_back({{"id", order.value("id", Json())},
                          {"clientUuid", order.value("clientUuid", Json())},
                          {"total", number(order, "total")},
                          {"discount", number(order, "discount")},
                          {"createdAt", order.value("receivedAt", Json())},
                          {"items", items}});
        total += number(order, "total");
        discount += number(order, "discount");
        prepaid += number(order, "prepaid");
        // The first non-null value in list order is kept for these three fields; times are not
        // compared, so the order of the stored list decides.
        if (openedAt.is_null())
            openedAt = order.value("receivedAt", Json());
        if (guestCount.is_null())
            guestCount = order.value("guestCount", Json());
        if (visitNumber.is_null())
            visitNumber = order.value("number", Json());
        const Json *waiter = service.staffById(text(order, "waiterId").isEmpty() ? text(order, "cashierId")
                                                                                 : text(order, "waiterId"));
        // Names are compared, not ids, so a waiter with several orders is listed once, and so are
        // two people with equal names.
        if (waiter && waiter->contains("name") &&
            std::find(servedBy.begin(), servedBy.end(), (*waiter)["name"]) == servedBy.end())
            servedBy.push_back((*waiter)["name"]);
    }
    // What guests paid for their own share stays on the tab until it closes.
    QMap<qint64, qint64> byGuest;
    for (const auto &payment : list(service, "guestPayments")) {
        if (text(payment, "tableId") == tableId && !payment.value("settled", false))
            byGuest[number(payment, "guest")] += number(payment, "amount");
    }
    for (auto it = byGuest.cbegin(); it != byGuest.cend(); ++it) {
        owed[it.key()] += 0; // a guest who paid stays listed
        prepaid += it.value();
    }
    Json guests = Json::array();
    // QMap iterates by key, so guests come out in number order. A guest who owes 900 and paid 500
    // has 400 remaining; one who paid 300 and has no lines left shows 0 remaining, never a
    // negative amount.
    for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
        const qint64 paid = byGuest.value(it.key());
        guests.push_back(
            {{"guest", it.key()}, {"remaining", std::max<qint64>(0, it.value() - paid)}, {"paid", paid}});
    }
    const Json *location = byId(list(service, "locations"), locationId);
    return {{"tableId", tableId.toStdString()},
            {"orders", orders},
            {"total", total},
            {"discount", discount},
            {"prepaid", prepaid},
            {"guests", guests},
            {"heldCourse", heldCourse},
            {"roundTotals", false},
            {"openedAt", openedAt},
            {"guestCount", guestCount},
            {"servedBy", servedBy},
            {"locationName", location ? location->value("name", Json()) : Json()},
            {"visitNumber", visitNumber}};
}

// No value means the request is new and the handler should carry on. The lookup key is the uuid
// alone, so a uuid must not be shared between different kinds of request, or the second would get
// the first one's answer.
std::optional<Reply> replayed(StandIn &service, const Json &clientUuid)
{
    if (!clientUuid.is_string())
        return std::nullopt;
    const Json &done = service.state()["_done"];
    auto it = done.find(clientUuid.get<std::string>());
    if (it == done.end())
        return std::nullopt;
    Reply reply = Reply::empty(it->at("status").get<int>());
    reply.body = QByteArray::fromStdString(it->at("body").get<std::string>());
    // remember() keeps just the status and body, so the content type is put back here; other
    // headers of the first reply are not restored.
    if (!reply.body.isEmpty())
        reply.headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return reply;
}

// Only 2xx replies are kept, so a request that failed can be sent again with the same uuid and is
// processed afresh. The reply is returned unchanged, which lets a handler end with this call.
Reply remember(StandIn &service, const Json &clientUuid, const Reply &reply)
{
    // Our replies are JSON text (UTF-8) or empty, so the bytes keep as a string.
    if (clientUuid.is_string() && reply.status >= 200 && reply.status < 300)
        service.state()["_done"][clientUuid.get<std::string>()] = {{"status", reply.status},
                                                                   {"body", reply.body.toStdString()}};
    return reply;
}

// ---- upload form -----------------------------------------------------------

namespace {

QString headerParameter(const QByteArray &headers, const QByteArray &name)
{
    // name="value": the client strips quotes from the value, so none remain inside.
    const QRegularExpression re(QStringLiteral("[; ]") + QString::fromLatin1(name) +
                                QStringLiteral("=\"([^\"]*)\""));
    const auto match = re.match(QString::fromUtf8(headers));
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

// Walks the multipart body part by part, with `pos` on a delimiter at the top of each round. A
// broken body returns before `ok` is set, though userId or bytes may already be filled, so `ok`
// has to be checked before they are used.
Upload parseUpload(const Request &request)
{
    Upload out;
    const QByteArray type = request.header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return out;
    // Everything after "boundary=" is taken, so it must be the header's last parameter. Quotes
    // around it are not part of the delimiter and are removed.
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    const QByteArray &body = request.body;

    qsizetype pos = body.indexOf(delimiter);
    bool sawFile = false;
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right after the delimiter mark the end of the body; this is the one way to
        // reach the assignment of `ok` after reading parts.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        if (headersEnd < 0)
            return out;
        const QByteArray headers = body.mid(pos, headersEnd - pos);
        const qsizetype contentStart = headersEnd + 4;
        // The line break before the next delimiter belongs to the delimiter, so searching for both
        // together keeps it out of the content and leaves a file's bytes exact.
        const qsizetype next = body.indexOf("\r\n" + delimiter, contentStart);
        if (next < 0)
            return out;
        const QByteArray content = body.mid(contentStart, next - contentStart);
        const QString name = headerParameter(headers, "name");
        if (name == u"userId")
            out.userId = QString::fromUtf8(content);
        else if (name == u"file") {
            sawFile = true;
            out.fileName = headerParameter(headers, "filename");
            out.bytes = content;
        }
        // `next` is at the line break, so two bytes further is the delimiter itself, where the
        // loop expects to start.
        pos = next + 2;
    }
    out.ok = sawFile;
    return out;
}

} // namespace standin::pos
