// Orders, payments, cash, shifts, receipts and staff time.
//
// Every id goes into a path segment or query value percent-encoded (a
// "client:<uuid>" reference keeps its colon): an id never changes what a
// request addresses.

#include "core/answer_rules.h"
#include "core/api.h"

namespace {

// The id stays one segment even with a slash in it: "a/b" gives /api/orders/a%2Fb.
QString orderPath(const QString &orderId)
{
    return QStringLiteral("/api/orders/") + url::segment(orderId);
}

QString shiftPath(const QString &shiftId)
{
    return QStringLiteral("/api/shifts/") + url::segment(shiftId);
}

QString tablePath(const QString &tableId)
{
    return QStringLiteral("/api/tables/") + url::segment(tableId);
}

// These requests read a reply without looking whether there is one: an empty
// reply is an unreadable one.
Json decodeAlways(const QByteArray &body)
{
    return json::parse(body);
}

// Marked [[noreturn]] because callers such as postOrder() end a branch with it and return nothing
// there.
[[noreturn]] void reject(int status, const RefusalText &refusal)
{
    throw ApiRejected(status, refusal.error, refusal.code);
}

// The refusal of the requests that carry no code.
[[noreturn]] void rejectWithoutCode(int status, const Json &body)
{
    throw ApiRejected(status, RefusalText::fromBody(body).error);
}

// `error` first, then `message`, and no code: how a refused shift opening reads.
std::optional<QString> errorThenMessage(const Json &body)
{
    const RefusalText errorOnly = RefusalText::errorOnly(body);
    // fromBody() is asked only when errorOnly() found nothing, so an `error` text wins over
    // whatever else the body holds.
    return errorOnly.error ? errorOnly.error : RefusalText::fromBody(body).error;
}

Json stringList(const QStringList &list)
{
    return json::fromStringList(list);
}

QString replyId(const Json &reply)
{
    return json::req<QString>(reply, "id");
}

// A copy of the caller's object with the location and the booking kind set,
// in their own place when the caller had them, else last.
Json reservationBody(const Json &fields, const QString &locationId, const char *kind)
{
    // Anything but an object counts as no fields, since the keys below need an object to go into.
    // Both values overwrite the caller's: fields with kind "hold" passed to createBanquet() leave
    // as "banquet".
    Json body = fields.is_object() ? fields : Json::object();
    body["locationId"] = locationId;
    body["kind"] = kind;
    return body;
}

} // namespace

// ---- orders ----------------------------------------------------------------

QCoro::Task<Json> VelkApi::postOrder(Json order)
{
    // The requests here take their parameters by value because the coroutine frame then owns them:
    // a reference could dangle if the caller's object went away during co_await.
    const HttpAnswer answer = co_await request("POST", QStringLiteral("/api/orders"), order);
    // Parsed before the status is looked at, because the success and the refusal below both read
    // it.
    const Json reply = decodeAlways(answer.body);
    // Success needs a 2xx status and an object. A 200 with a list therefore falls through to
    // reject() with status 200, a 409 goes there with its error and code, and a 503 ends in
    // StatusFailure.
    if (answer.status >= 200 && answer.status <= 299 && reply.is_object())
        co_return reply;
    if (answer.status < 500)
        reject(answer.status, RefusalText::fromBody(reply));
    throw StatusFailure(QStringLiteral("orders"), answer.status);
}

QCoro::Task<Json> VelkApi::setOrderStatus(QString orderId, QString status, std::optional<QString> userId,
                                          std::optional<QString> cancelReason,
                                          std::optional<QString> clientUuid)
{
    // Optional values that are not set are left out of the body, not sent as null.
    Json body = {{"status", status}};
    if (userId)
        body["userId"] = *userId;
    if (cancelReason)
        body["cancelReason"] = *cancelReason;
    if (clientUuid)
        body["clientUuid"] = *clientUuid;
    co_return co_await send(QStringLiteral("POST"), orderPath(orderId) + QStringLiteral("/status"), body);
}

QCoro::Task<Json> VelkApi::closeTab(QString tableId, Json payments, QString userId, CloseTabExtras extras)
{
    // Goes to the same path as payTableGuest(), whose body also names a guest.
    Json body = Json::object();
    if (extras.clientUuid)
        body["clientUuid"] = *extras.clientUuid;
    body["userId"] = userId;
    body["payments"] = payments;
    // Zero and negative amounts are left out: a tip of 0 gives a body without the key.
    if (extras.tip > 0)
        body["tip"] = extras.tip;
    if (extras.serviceCharge > 0)
        body["serviceCharge"] = extras.serviceCharge;
    // Tested for presence, not content: an empty list still adds its key, while an unset one
    // leaves the key out.
    if (extras.expectOrderIds)
        body["expectOrderIds"] = stringList(*extras.expectOrderIds);
    if (extras.expectClientUuids)
        body["expectClientUuids"] = stringList(*extras.expectClientUuids);
    co_return co_await send(QStringLiteral("POST"), tablePath(tableId) + QStringLiteral("/close-tab"), body);
}

QCoro::Task<Json> VelkApi::closeTab(QString tableId, Json payments, QString userId)
{
    // Hands default-built extras to the longer form, so the body is put together in one place.
    co_return co_await closeTab(tableId, payments, userId, CloseTabExtras());
}

QCoro::Task<Json> VelkApi::setItemsStatus(QString orderId, QStringList itemIds, QString status,
                                          std::optional<QString> clientUuid)
{
    // One request covers the whole list: the ids share one status and, if given, one client id.
    Json body = {{"itemIds", stringList(itemIds)}, {"status", status}};
    if (clientUuid)
        body["clientUuid"] = *clientUuid;
    co_return co_await send(QStringLiteral("POST"), orderPath(orderId) + QStringLiteral("/items/status"),
                            body);
}

QCoro::Task<> VelkApi::payOrder(QString orderId, Json payments, qint64 serviceCharge, qint64 tip,
                                QString userId)
{
    // The task carries no result: a status below 300 completes it without the body being read, so
    // a caller learns of a failure only through an exception.
    Json body = {{"userId", userId}, {"payments", payments}};
    // As in closeTab(), only a positive amount adds its key.
    if (tip > 0)
        body["tip"] = tip;
    if (serviceCharge > 0)
        body["serviceCharge"] = serviceCharge;
    const HttpAnswer answer = co_await request("POST", orderPath(orderId) + QStringLiteral("/pay"), body);
    // A payment the service did not confirm is never taken as done: a
    // server error is a refusal too, so it is shown and not queued.
    if (answer.status >= 300)
        rejectWithoutCode(answer.status, decodeAlways(answer.body));
}

QCoro::Task<Json> VelkApi::prepayOrder(QString orderId, Json payments, QString userId)
{
    // Takes no tip or service charge and, unlike payOrder(), hands a reply back to the caller.
    const Json body = {{"userId", userId}, {"payments", payments}};
    co_return co_await send(QStringLiteral("POST"), orderPath(orderId) + QStringLiteral("/prepay"), body);
}

QCoro::Task<> VelkApi::fireCourse(QString orderId, QString userId, std::optional<int> course)
{
    // `course` is in the body either way: 2 goes as 2, no course as an explicit null. Both
    // branches are wrapped in Json because the conditional operator needs one common type.
    const Json body = {{"userId", userId}, {"course", course ? Json(*course) : Json(nullptr)}};
    const HttpAnswer answer =
        co_await request("POST", orderPath(orderId) + QStringLiteral("/fire-course"), body);
    // As in payOrder(), a 5xx takes the refusal path here and not StatusFailure.
    if (answer.status >= 300)
        rejectWithoutCode(answer.status, decodeAlways(answer.body));
}

QCoro::Task<> VelkApi::removeOrderItem(QString orderId, QString itemId, QString reason)
{
    const Json body = {{"reason", reason}};
    // The two ids are encoded separately, so the slashes between them stay separators. The reason
    // travels in the body of the DELETE.
    const HttpAnswer answer = co_await request(
        "DELETE", orderPath(orderId) + QStringLiteral("/items/") + url::segment(itemId), body);
    // A success is not parsed, so it does not matter whether the reply has a body.
    if (answer.status >= 200 && answer.status <= 299)
        co_return;
    // A 404 becomes ApiRejected with the text errorOnly() finds, while a 502 skips this branch and
    // becomes StatusFailure.
    if (answer.status < 500)
        reject(answer.status, RefusalText::errorOnly(answer::decodedIfAny(answer.body)));
    throw StatusFailure(QStringLiteral("removeOrderItem"), answer.status);
}

QCoro::Task<Json> VelkApi::moveOrderItem(QString orderId, QString itemId, QString targetTableId,
                                         QString userId)
{
    // The path names the order the item is in now, the body the table it goes to.
    const Json body = {{"userId", userId}, {"targetTableId", targetTableId}};
    co_return co_await send(QStringLiteral("POST"),
                            orderPath(orderId) + QStringLiteral("/items/") + url::segment(itemId) +
                                QStringLiteral("/move"),
                            body);
}

QCoro::Task<Json> VelkApi::payTableGuest(QString tableId, int guest, QString clientUuid, Json payments,
                                         QString userId)
{
    // The client id is required here but optional in closeTab(). Tip, service charge and the
    // expected orders have no place in this body.
    const Json body = {
        {"clientUuid", clientUuid}, {"userId", userId}, {"guest", guest}, {"payments", payments}};
    co_return co_await send(QStringLiteral("POST"), tablePath(tableId) + QStringLiteral("/close-tab"), body);
}

QCoro::Task<Json> VelkApi::fetchActiveOrders()
{
    const HttpAnswer answer =
        co_await request("GET", QStringLiteral("/api/orders?locationId=") + url::query(locationId));
    // Parsed ahead of the status check, so json::parse also meets the body of a failed request.
    const Json reply = decodeAlways(answer.body);
    if (answer.status != 200)
        throw StatusFailure(QStringLiteral("orders"), answer.status);
    // Two shapes are accepted: a bare list, or an object that holds the list under `orders`.
    if (reply.is_array())
        co_return reply;
    if (reply.is_object()) {
        auto it = reply.find("orders");
        if (it != reply.end() && it->is_array())
            co_return *it;
        // A missing or null key means no orders. A value of another type, such as {"orders": 5},
        // throws below, so a malformed reply is not taken for an empty list.
        if (it == reply.end() || it->is_null())
            co_return Json::array();
        throw JsonShapeError("\"orders\": expected a list");
    }
    // A reply that is neither a list nor an object, such as a bare null, also counts as no orders.
    co_return Json::array();
}

QCoro::Task<Json> VelkApi::fetchUnpaidChecks()
{
    const HttpAnswer answer =
        co_await request("GET", QStringLiteral("/api/orders/unpaid?locationId=") + url::query(locationId));
    // Checked before parsing, unlike in fetchActiveOrders(), so the body of a failed request is
    // not decoded.
    if (answer.status != 200)
        throw StatusFailure(QStringLiteral("unpaid"), answer.status);
    const Json reply = decodeAlways(answer.body);
    // Anything but a list reads as no unpaid checks, an object included.
    co_return reply.is_array() ? reply : Json::array();
}

QCoro::Task<Json> VelkApi::fetchBanquets()
{
    // Banquets and holds share /api/reservations. `kind` tells them apart in this query, as it
    // does in the bodies of createBanquet() and createHold().
    co_return co_await getList(QStringLiteral("/api/reservations?locationId=") + url::query(locationId) +
                                   QStringLiteral("&kind=banquet"),
                               QStringLiteral("reservations"));
}

QCoro::Task<Json> VelkApi::fetchDeliveries()
{
    co_return co_await getList(QStringLiteral("/api/orders/deliveries?locationId=") + url::query(locationId));
}

QCoro::Task<Json> VelkApi::setDeliveryStatus(QString orderId, QString status, QString userId,
                                             std::optional<QString> courierId)
{
    // Without a courier the key is left out; no null is sent.
    Json body = {{"userId", userId}, {"status", status}};
    if (courierId)
        body["courierId"] = *courierId;
    co_return co_await send(QStringLiteral("PATCH"), orderPath(orderId) + QStringLiteral("/delivery"), body);
}

QCoro::Task<QString> VelkApi::createHold(Json fields)
{
    // The location and the kind are filled in here, so the caller's fields need neither. Only the
    // id of the reply is passed on.
    const Json reply = co_await send(QStringLiteral("POST"), QStringLiteral("/api/reservations"),
                                     reservationBody(fields, locationId, "hold"));
    co_return replyId(reply);
}

QCoro::Task<Json> VelkApi::fetchHolds()
{
    co_return co_await getList(QStringLiteral("/api/reservations?locationId=") + url::query(locationId) +
                                   QStringLiteral("&kind=hold"),
                               QStringLiteral("reservations"));
}

QCoro::Task<QString> VelkApi::createBanquet(Json fields)
{
    // The same request as createHold() except for the kind.
    const Json reply = co_await send(QStringLiteral("POST"), QStringLiteral("/api/reservations"),
                                     reservationBody(fields, locationId, "banquet"));
    co_return replyId(reply);
}

// ---- cash and shifts -------------------------------------------------------

QCoro::Task<> VelkApi::postCashOp(QString shiftId, Json operation)
{
    // The caller's object goes out as it is: no user or location is added, and the shift is named
    // in the path alone.
    const HttpAnswer answer =
        co_await request("POST", shiftPath(shiftId) + QStringLiteral("/cash"), operation);
    if (answer.status >= 200 && answer.status <= 299)
        co_return;
    // The refusal is read with fromBody(), not errorOnly() as in removeOrderItem(), and reject()
    // passes its code on.
    if (answer.status < 500)
        reject(answer.status, RefusalText::fromBody(answer::decodedIfAny(answer.body)));
    throw StatusFailure(QStringLiteral("cash"), answer.status);
}

QCoro::Task<Json> VelkApi::openShift(qint64 openingCash, QString openedById)
{
    const Json body = {{"locationId", locationId}, {"openedById", openedById}, {"openingCash", openingCash}};
    const HttpAnswer answer = co_await request("POST", QStringLiteral("/api/shifts"), body);
    const Json reply = decodeAlways(answer.body);
    if (answer.status >= 200 && answer.status <= 299 && reply.is_object())
        co_return reply;
    // Other outcomes are refusals, server errors included: a 500 gives ApiRejected here where
    // postOrder() throws StatusFailure. A 2xx reply that is not an object lands here too.
    throw ApiRejected(answer.status, errorThenMessage(reply));
}

QCoro::Task<Json> VelkApi::closeShift(QString shiftId, qint64 countedCash, QString closedById)
{
    // The shift is named in the body, because this PATCH goes to the collection path and not to
    // shiftPath().
    const Json body = {{"shiftId", shiftId}, {"closedById", closedById}, {"countedCash", countedCash}};
    co_return co_await send(QStringLiteral("PATCH"), QStringLiteral("/api/shifts"), body);
}

QCoro::Task<Json> VelkApi::xReport(QString shiftId, QString userId)
{
    co_return co_await getMap(shiftPath(shiftId) + QStringLiteral("/xreport?userId=") + url::query(userId));
}

QCoro::Task<Json> VelkApi::closeDay(QString businessDate, QString userId)
{
    // `action` separates this request from acceptShift(), which posts to the same path.
    const Json body = {{"userId", userId}, {"action", "close_day"}, {"businessDate", businessDate}};
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/shift-acceptance"), body);
}

QCoro::Task<Json> VelkApi::acceptShift(QString shiftId, qint64 recountedCash, QString userId)
{
    // Names one shift and its recounted cash, where closeDay() names a business date.
    const Json body = {
        {"userId", userId}, {"action", "accept"}, {"shiftId", shiftId}, {"recountedCash", recountedCash}};
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/shift-acceptance"), body);
}

QCoro::Task<std::optional<Json>> VelkApi::fetchOpenShift()
{
    const HttpAnswer answer =
        co_await request("GET", QStringLiteral("/api/shifts?locationId=") + url::query(locationId));
    const Json reply = decodeAlways(answer.body);
    if (answer.status != 200)
        throw StatusFailure(QStringLiteral("shift"), answer.status);
    // An open shift is an object with a non-null id. The replies {}, {"id": null}, null and a list
    // all give nullopt; a status other than 200 has already thrown.
    if (reply.is_object()) {
        auto it = reply.find("id");
        if (it != reply.end() && !it->is_null())
            co_return reply;
    }
    co_return std::nullopt;
}

QCoro::Task<Json> VelkApi::shiftOrders(QString shiftId, QString userId)
{
    co_return co_await getList(shiftPath(shiftId) + QStringLiteral("/orders?userId=") + url::query(userId));
}

QCoro::Task<Json> VelkApi::shiftHistory(QString userId)
{
    // Scoped by the location, where shiftOrders() names a single shift in its path.
    co_return co_await getList(QStringLiteral("/api/shifts/history?locationId=") + url::query(locationId) +
                               QStringLiteral("&userId=") + url::query(userId));
}

QCoro::Task<Json> VelkApi::receiptData(QString orderId, QString userId)
{
    co_return co_await getMap(orderPath(orderId) + QStringLiteral("/receipt-data?userId=") +
                              url::query(userId));
}

QCoro::Task<Json> VelkApi::refund(QString orderId, qint64 amount, QString clientUuid, QString method,
                                  QString reason, QString userId)
{
    // The client id comes from the caller and none is made here, so a repeated call carries
    // whichever id it is given.
    const Json body = {{"clientUuid", clientUuid},
                       {"userId", userId},
                       {"amount", amount},
                       {"method", method},
                       {"reason", reason}};
    co_return co_await send(QStringLiteral("POST"), orderPath(orderId) + QStringLiteral("/refund"), body);
}

QCoro::Task<Json> VelkApi::createReturn(Json returnBody)
{
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/returns"), returnBody);
}

QCoro::Task<Json> VelkApi::setReceiptCashier(QString shiftId, std::optional<QString> cashierId, QString mode,
                                             QString userId)
{
    // No cashier is written as an explicit null, so the key is present in either case, as with
    // `course` in fireCourse().
    const Json body = {
        {"userId", userId}, {"mode", mode}, {"cashierId", cashierId ? Json(*cashierId) : Json(nullptr)}};
    co_return co_await send(QStringLiteral("PATCH"), shiftPath(shiftId) + QStringLiteral("/receipt-cashier"),
                            body);
}

QCoro::Task<Json> VelkApi::receiptCashierCandidates(QString shiftId, QString userId)
{
    co_return co_await getMap(shiftPath(shiftId) + QStringLiteral("/receipt-cashier?userId=") +
                              url::query(userId));
}

// ---- staff time ------------------------------------------------------------

QCoro::Task<Json> VelkApi::clockIn(QString userId)
{
    // Clocking in names the location; clockOut() sends the user alone.
    const Json body = {{"userId", userId}, {"locationId", locationId}};
    co_return co_await send(QStringLiteral("POST"), QStringLiteral("/api/staff/clock-in"), body);
}

QCoro::Task<Json> VelkApi::clockOut(QString userId)
{
    const Json body = {{"userId", userId}};
    co_return co_await send(QStringLiteral("POST"), QStringLiteral("/api/staff/clock-out"), body);
}

QCoro::Task<Json> VelkApi::fetchAttendance(QString actorUserId, QString day)
{
    const HttpAnswer answer =
        co_await request("GET", QStringLiteral("/api/staff/attendance?locationId=") + url::query(locationId) +
                                    QStringLiteral("&day=") + url::query(day) +
                                    QStringLiteral("&actorUserId=") + url::query(actorUserId));
    // Decoded before the branches, since the success and the refusal both read it.
    const Json reply = answer::decodedIfAny(answer.body);
    if (answer.status == 200 && reply.is_array())
        co_return reply;
    // A 200 whose body is not a list comes here as well as a 4xx, and is thrown as ApiRejected
    // with status 200.
    if (answer.status < 500)
        rejectWithoutCode(answer.status, reply);
    throw StatusFailure(QStringLiteral("attendance"), answer.status);
}

QCoro::Task<Json> VelkApi::personalSummary(QString userId, QString period)
{
    // Each value is encoded separately, so an "&" inside one cannot start another parameter: a
    // period of "a&b" goes out as a%26b.
    co_return co_await getMap(QStringLiteral("/api/staff/summary?userId=") + url::query(userId) +
                              QStringLiteral("&locationId=") + url::query(locationId) +
                              QStringLiteral("&period=") + url::query(period));
}
