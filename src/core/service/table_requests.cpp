// Tables, floor, customers, bookings, the waitlist, waiter debts, the stop
// list, till messages, the pickup board, kitchen stations, receipt settings,
// help and the assistant.
//
// Every id goes into a path segment or query value percent-encoded.

#include "core/service/table_requests.h"
#include "core/http/multipart_form.h"
#include "core/http/url_encoding.h"
#include "core/service/answer_rules.h"
#include "core/service/api_rejected.h"
#include "core/service/refusal_text.h"

namespace velk::core {

namespace {

// An absent value becomes JSON null, so the key stays in the body. A present but empty text is not
// absent and goes out as "".
Json textOrNull(const std::optional<QString> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// ---- upload form -------------------------------------------------------------

// The picture and sound uploads: a client of their own, without the version
// header and the update watch. The device token still goes with them when
// the address is the service's own: a location's files are the location's
// business, and the service would refuse an anonymous upload.
QCoro::Task<Json> uploadForm(QString path, QString name, QByteArray bytes, QString fileName, QString userId)
{
    // The parameters are taken by value on purpose: a coroutine keeps its own copies across the
    // co_await below, while a reference to a caller's temporary could dangle by the time the
    // answer arrives.
    MultipartForm form;
    form.addField(QStringLiteral("userId"), userId);
    form.addFile(QStringLiteral("file"), fileName, "application/octet-stream", bytes);
    // The body and its content type must come from the same encode() result, because the type
    // carries the boundary that separates the parts of that body.
    const MultipartForm::Encoded encoded = form.encode();
    HttpRequest req;
    req.method = "POST";
    // Base and path are joined as text and read as already percent-encoded, so an id in the path
    // has to be encoded by the caller. StrictMode does not repair malformed text: the QUrl comes
    // out invalid instead.
    req.url = QUrl::fromEncoded((velkHttp().identity().base() + path).toUtf8(), QUrl::StrictMode);
    // The whole answer, body included: a reply that stalls after its headers
    // fails instead of holding the page for ever.
    req.timeoutMs = 30'000;
    req.setHeader("Content-Type", encoded.contentType);
    // The check reads req.url, so the address must be set before this line. With no token, or with
    // an address outside the service, the request goes out without an Authorization header.
    if (const auto token = velkHttp().identity().token(); token && VelkHttp::isServiceUrl(req.url))
        req.setHeader("Authorization", "Bearer " + token->toUtf8());
    req.body = encoded.body;

    // req is moved from here and must not be read afterwards; the failure below therefore uses
    // `name`, not the request's address.
    const HttpAnswer answer = co_await VelkHttp::sendPlain(std::move(req));
    const Json reply = answer::decodedIfAny(answer.body);
    // Success needs both a 200 and a JSON object. A 200 with an array or with no usable body falls
    // through to the next branch and is raised as ApiRejected with status 200.
    if (answer.status == 200 && reply.is_object())
        co_return reply;
    if (answer.status < 500) {
        const RefusalText refusal = RefusalText::errorOnly(reply);
        throw ApiRejected(answer.status, refusal.error);
    }
    // From 500 up the reply's text is not used; `name` only labels the failure and plays no part
    // in the request.
    throw StatusFailure(name, answer.status);
}

// The `url` of an upload's reply: a text, or the reply is unusable.
QString replyUrl(const Json &reply)
{
    return json::req<QString>(reply, "url");
}

} // namespace

// ---- tables and floor ------------------------------------------------------

QCoro::Task<Json> TableRequests::tableTab(QString tableId)
{
    co_return co_await getMap(QStringLiteral("/api/tables/") + url::segment(tableId) +
                              QStringLiteral("/tab"));
}

// locationId is the base client's member, so the summary follows whichever location this client
// was made for and the caller passes none.
QCoro::Task<Json> TableRequests::tablesSummaryRaw()
{
    co_return co_await getMap(QStringLiteral("/api/tables/summary?locationId=") + url::query(locationId));
}

QCoro::Task<Json> TableRequests::saveFloor(QStringList deletedTableIds, Json objects, Json tables,
                                           QString userId)
{
    // Removed tables have to be named in deletedTableIds; the floor's tables, objects and
    // deletions travel in one PUT, so there is no second request that could fail after the first
    // was stored.
    const Json body = {{"userId", userId},
                       {"tables", tables},
                       {"deletedTableIds", json::fromStringList(deletedTableIds)},
                       {"objects", objects}};
    co_return co_await send(QStringLiteral("PUT"), posPath() + QStringLiteral("/floor"), body);
}

QCoro::Task<FloorImage> TableRequests::uploadFloorImage(QByteArray bytes, QString fileName, QString userId)
{
    // The whole reply becomes the FloorImage, unlike the sound and logo uploads, which keep only
    // its `url`.
    const Json reply = co_await uploadForm(posPath() + QStringLiteral("/floor-image"),
                                           QStringLiteral("floor-image"), bytes, fileName, userId);
    co_return FloorImage::fromJson(reply);
}

// ---- customers and bookings ------------------------------------------------

QCoro::Task<std::optional<LoyaltyCustomer>> TableRequests::findCustomer(QString organizationId, QString phone)
{
    // url::form: the phone's "+" must not arrive as a space.
    const HttpAnswer answer =
        co_await request("GET", QStringLiteral("/api/customers?phone=") + url::form(phone) +
                                    QStringLiteral("&organizationId=") + url::query(organizationId));
    // Any status but 200 ends here, 4xx included, so a caller has to handle StatusFailure and gets
    // no refusal text.
    if (answer.status != 200)
        throw StatusFailure(QStringLiteral("customers"), answer.status);
    // A 200 with nothing in it means no customer has this phone. The test must come before the
    // parse, since an empty text is not a JSON document.
    if (answer.body.isEmpty())
        co_return std::nullopt;
    co_return LoyaltyCustomer::fromJson(json::parse(answer.body));
}

QCoro::Task<LoyaltyCustomer> TableRequests::createCustomer(QString name, QString organizationId,
                                                           QString phone)
{
    Json body = {{"organizationId", organizationId}, {"phone", phone}};
    // An empty name leaves the key out altogether; it is sent neither as "" nor as null.
    if (!name.isEmpty())
        body["name"] = name;
    const HttpAnswer answer = co_await request("POST", QStringLiteral("/api/customers"), body);
    // As in findCustomer, only 200 passes. Here the body is parsed without an emptiness test,
    // because a created customer must come back.
    if (answer.status != 200)
        throw StatusFailure(QStringLiteral("customers"), answer.status);
    co_return LoyaltyCustomer::fromJson(json::parse(answer.body));
}

QCoro::Task<Json> TableRequests::fetchCustomers(QString userId)
{
    co_return co_await getMap(posPath() + QStringLiteral("/customers?userId=") + url::query(userId) +
                              QStringLiteral("&query="));
}

QCoro::Task<Json> TableRequests::fetchReservations()
{
    co_return co_await getList(QStringLiteral("/api/reservations?locationId=") + url::query(locationId),
                               QStringLiteral("reservations"));
}

QCoro::Task<Json> TableRequests::createReservation(Json fields)
{
    // Anything but an object, null included, is replaced by an empty object, so the two
    // assignments below always have an object to write into.
    Json body = fields.is_object() ? fields : Json::object();
    // Written after the caller's fields, so these two win. Fields of {"guests": 4, "kind": "x"} go
    // out with guests 4, kind "table" and this client's locationId.
    body["locationId"] = locationId;
    body["kind"] = std::string("table");
    co_return co_await send(QStringLiteral("POST"), QStringLiteral("/api/reservations"), body);
}

QCoro::Task<Json> TableRequests::setReservationStatus(QString reservationId, QString status)
{
    // The inner pair starts with a text key, which makes the double braces an object with one
    // member and not a nested array. The other bodies in these methods rely on the same rule.
    const Json body = {{"status", status}};
    co_return co_await send(QStringLiteral("PATCH"),
                            QStringLiteral("/api/reservations/") + url::segment(reservationId), body);
}

QCoro::Task<Json> TableRequests::fetchWaitlist()
{
    co_return co_await getList(posPath() + QStringLiteral("/waitlist"), QStringLiteral("entries"));
}

QCoro::Task<Json> TableRequests::addToWaitlist(QString guestName, std::optional<QString> guestPhone,
                                               int guests, std::optional<QString> note)
{
    // All four keys are present whatever the caller gives: a guest without phone or note still
    // sends both keys, as null.
    const Json body = {{"guestName", guestName},
                       {"guestPhone", textOrNull(guestPhone)},
                       {"guests", guests},
                       {"note", textOrNull(note)}};
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/waitlist"), body);
}

QCoro::Task<Json> TableRequests::setWaitlistStatus(QString entryId, QString status)
{
    const Json body = {{"status", status}};
    co_return co_await send(QStringLiteral("PATCH"),
                            posPath() + QStringLiteral("/waitlist/") + url::segment(entryId), body);
}

QCoro::Task<Json> TableRequests::fetchWaiterDebts(QString userId)
{
    co_return co_await getList(posPath() + QStringLiteral("/waiter-debts?userId=") + url::query(userId),
                               QStringLiteral("debts"));
}

QCoro::Task<Json> TableRequests::settleWaiterDebt(QString debtId, QString userId)
{
    // No amount is sent. The debt is named by the path alone, and the body says only who settles
    // it.
    const Json body = {{"userId", userId}};
    co_return co_await send(QStringLiteral("POST"),
                            posPath() + QStringLiteral("/waiter-debts/") + url::segment(debtId) +
                                QStringLiteral("/settle"),
                            body);
}

// ---- stop list -------------------------------------------------------------

QCoro::Task<Json> TableRequests::addToStopList(QString productId, QString userId)
{
    // The reason is fixed to null, as this method takes none from its caller.
    const Json body = {
        {"locationId", locationId}, {"productId", productId}, {"userId", userId}, {"reason", nullptr}};
    co_return co_await send(QStringLiteral("POST"), QStringLiteral("/api/stop-list"), body);
}

QCoro::Task<> TableRequests::removeFromStopList(QString productId, QString userId)
{
    const HttpAnswer answer =
        co_await request("DELETE", QStringLiteral("/api/stop-list?locationId=") + url::query(locationId) +
                                       QStringLiteral("&productId=") + url::query(productId) +
                                       QStringLiteral("&userId=") + url::query(userId));
    // Any status below 300 counts as removed and the body is not read, so a 204 is as good as a
    // 200.
    if (answer.status < 300)
        co_return;
    // Covers 300 to 499; the refusal's text comes from the body. From 500 up the failure carries
    // the status alone.
    if (answer.status < 500)
        throw ApiRejected(answer.status, RefusalText::fromBody(answer::decodedIfAny(answer.body)).error);
    throw StatusFailure(QStringLiteral("stop-list"), answer.status);
}

// ---- till messages ---------------------------------------------------------

QCoro::Task<Json> TableRequests::fetchMessages(std::optional<QString> userId)
{
    QString path = posPath() + QStringLiteral("/messages");
    // Without a user the query is left off entirely. userId is the only parameter, hence the "?"
    // here, whereas boardSettings always has a userId first and adds its id with "&".
    if (userId)
        path += QStringLiteral("?userId=") + url::query(*userId);
    co_return co_await getList(path, QStringLiteral("messages"));
}

QCoro::Task<Json> TableRequests::markMessagesRead(QStringList ids, QString userId)
{
    // An empty id list is not filtered out here: the request is sent all the same.
    const Json body = {{"userId", userId}, {"ids", json::fromStringList(ids)}};
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/messages/read"), body);
}

// ---- pickup board ----------------------------------------------------------

QCoro::Task<Json> TableRequests::boardSettings(std::optional<QString> id, QString userId)
{
    QString path = posPath() + QStringLiteral("/board?userId=") + url::query(userId);
    if (id)
        path += QStringLiteral("&id=") + url::query(*id);
    co_return co_await getMap(path);
}

QCoro::Task<Json> TableRequests::saveBoardSettings(std::optional<QString> id, QString userId, bool rotate,
                                                   std::optional<Json> settings)
{
    // Only what the caller gives is added. With no id, no settings and rotate false, the body is
    // just the userId.
    Json body = {{"userId", userId}};
    if (id)
        body["id"] = *id;
    // The settings stay nested under one key, so nothing in them can collide with userId, id or
    // rotate.
    if (settings)
        body["settings"] = *settings;
    // The key is sent only as true; a plain save leaves it out instead of sending false.
    if (rotate)
        body["rotate"] = true;
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/board"), body);
}

QCoro::Task<QString> TableRequests::uploadBoardSound(QByteArray bytes, QString fileName, QString userId)
{
    const Json reply = co_await uploadForm(posPath() + QStringLiteral("/board/sound"),
                                           QStringLiteral("board/sound"), bytes, fileName, userId);
    co_return replyUrl(reply);
}

// ---- kitchen stations ------------------------------------------------------

QCoro::Task<Json> TableRequests::saveKitchenStation(
    std::optional<QString> id, QString name, QString printerIp, int printerPort,
    std::optional<QString> windowsPrinter, std::optional<QString> duplicatePrinterIp,
    std::optional<int> duplicatePrinterPort, std::optional<QString> backupPrinterIp,
    std::optional<int> backupPrinterPort, bool combinedTicket, QString userId)
{
    // The counterpart of textOrNull for ports. Both branches are wrapped in Json because an int
    // and nullptr have no common type for the conditional.
    auto portOrNull = [](std::optional<int> port) { return port ? Json(*port) : Json(nullptr); };
    Json body = {{"userId", userId}};
    // A missing id is left out, not sent as null; that absence is what marks the station as new.
    if (id)
        body["id"] = *id;
    body["name"] = name;
    body["printerIp"] = printerIp;
    body["printerPort"] = printerPort;
    // Unlike the optional fields below, an absent Windows printer goes out as an empty text and
    // not as null.
    body["windowsPrinter"] = windowsPrinter.value_or(QString());
    // Address and port are decided separately for both the duplicate and the backup printer, so an
    // address given without a port is sent with the port as null.
    body["duplicatePrinterIp"] = textOrNull(duplicatePrinterIp);
    body["duplicatePrinterPort"] = portOrNull(duplicatePrinterPort);
    body["backupPrinterIp"] = textOrNull(backupPrinterIp);
    body["backupPrinterPort"] = portOrNull(backupPrinterPort);
    body["combinedTicket"] = combinedTicket;
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/kitchen-stations"), body);
}

QCoro::Task<> TableRequests::deleteKitchenStation(QString id, QString userId)
{
    // Kept in a variable because it serves twice: as the request's address and as the label of a
    // StatusFailure.
    const QString path = posPath() + QStringLiteral("/kitchen-stations?id=") + url::query(id) +
                         QStringLiteral("&userId=") + url::query(userId);
    const HttpAnswer answer = co_await request("DELETE", path);
    // Only 200 counts as deleted, a narrower test than in removeFromStopList; any other status
    // below 500 is raised as ApiRejected.
    if (answer.status == 200)
        co_return;
    if (answer.status < 500)
        throw ApiRejected(answer.status, RefusalText::errorOnly(answer::decodedIfAny(answer.body)).error);
    throw StatusFailure(path, answer.status);
}

QCoro::Task<Json> TableRequests::reorderKitchenStations(QStringList order, QString userId)
{
    // Goes to the same path with the same verb as saveKitchenStation. The body tells them apart:
    // `order` with the ids in sequence, and none of the station's fields.
    const Json body = {{"userId", userId}, {"order", json::fromStringList(order)}};
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/kitchen-stations"), body);
}

// ---- receipt settings ------------------------------------------------------

QCoro::Task<Json> TableRequests::receiptSettings(QString userId)
{
    co_return co_await getMap(posPath() + QStringLiteral("/receipt?userId=") + url::query(userId));
}

QCoro::Task<Json> TableRequests::saveReceiptSettings(Json settings, QString userId)
{
    // userId leads; a userId among the settings takes its place, not a new one.
    Json body = {{"userId", userId}};
    // Settings that are not an object are passed over, and the request still goes out with the
    // userId alone.
    if (settings.is_object()) {
        // The settings land flat beside userId, not nested as in saveBoardSettings, and the
        // caller's value wins. For user "u1", settings of {"footer": "Hi", "userId": "u2"} give
        // {"userId": "u2", "footer": "Hi"}.
        for (auto it = settings.begin(); it != settings.end(); ++it)
            body[it.key()] = it.value();
    }
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/receipt"), body);
}

QCoro::Task<QString> TableRequests::uploadReceiptLogo(QByteArray bytes, QString fileName, QString userId)
{
    const Json reply = co_await uploadForm(posPath() + QStringLiteral("/receipt/logo"),
                                           QStringLiteral("receipt/logo"), bytes, fileName, userId);
    co_return replyUrl(reply);
}

// ---- help and assistant ----------------------------------------------------

QCoro::Task<Json> TableRequests::helpContent(QString locale)
{
    const HttpAnswer answer =
        co_await request("GET", QStringLiteral("/api/help?locale=") + url::query(locale));
    if (answer.status != 200)
        throw StatusFailure(QStringLiteral("help"), answer.status);
    Json reply = json::parse(answer.body);
    // Called for its check alone: the result is dropped, and the caller receives the whole reply
    // with `help` still inside it.
    json::reqObject(reply, "help");
    co_return reply;
}

QCoro::Task<QString> TableRequests::aiAsk(Json history, QString locale, int periodDays,
                                          std::optional<QString> question, QString userId)
{
    Json body = {{"userId", userId}, {"periodDays", periodDays}, {"locale", locale}};
    // Without a question the history is dropped even if the caller passed one, and the body holds
    // just user, period and locale.
    if (question) {
        body["question"] = *question;
        body["history"] = history;
    }
    const HttpAnswer answer = co_await request("POST", posPath() + QStringLiteral("/ai"), body, 180'000);
    const Json reply = answer::decodedIfAny(answer.body);
    // Success needs a 200, an object and a `text` that is a string; an empty string is returned as
    // it is. If one of these is missing, a 200 reaches the branch below and is raised as
    // ApiRejected with status 200.
    if (answer.status == 200 && reply.is_object()) {
        // Looked up with find because the reply is const, and indexing a const object by a key it
        // lacks is undefined.
        auto it = reply.find("text");
        if (it != reply.end() && it->is_string())
            co_return it->get<QString>();
    }
    if (answer.status < 500) {
        // The reply is read twice: errorOnly supplies the text and fromBody the code. The other
        // refusals raised in these methods pass no code, so a caller can tell refusals apart by
        // code only here.
        throw ApiRejected(answer.status, RefusalText::errorOnly(reply).error,
                          RefusalText::fromBody(reply).code);
    }
    throw StatusFailure(QStringLiteral("ai"), answer.status);
}

} // namespace velk::core
