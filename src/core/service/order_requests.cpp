// Orders and payments: sending, statuses, tabs, holds, banquets and deliveries.
//
// Every id goes into a path segment or query value percent-encoded (a
// "client:<uuid>" reference keeps its colon): an id never changes what a
// request addresses.

#include "core/service/order_requests.h"
#include "core/http/url_encoding.h"
#include "core/service/answer_rules.h"
#include "core/service/api_rejected.h"
#include "core/service/refusal_text.h"
#include "core/service/till_steps.h"

#include <algorithm>

namespace velk::core {

using till_steps::decodeReply;
using till_steps::orderPath;
using till_steps::reject;
using till_steps::rejectWithoutCode;

namespace {

// Both ways of settling a table, the whole tab and a single guest, build their address from this.
QString tablePath(const QString &tableId)
{
    return QStringLiteral("/api/tables/") + url::segment(tableId);
}

Json stringList(const QStringList &list)
{
    return json::fromStringList(list);
}

// The id is a required member, so creating a hold or a banquet does not end with an empty id when
// the reply lacks one.
QString replyId(const Json &reply)
{
    return json::req<QString>(reply, "id");
}

// A copy of the caller's object with the location and the booking kind set,
// in their own place when the caller had them, else last.
Json reservationBody(const Json &fields, const QString &locationId, const char *kind)
{
    // Fields that are not an object are replaced by an empty one, because setting a key on a list
    // or a text would throw.
    Json body = fields.is_object() ? fields : Json::object();
    // Assigning overwrites, so a `locationId` or `kind` the caller put in does not reach the
    // service.
    body["locationId"] = locationId;
    body["kind"] = kind;
    return body;
}

} // namespace

// ---- orders ----------------------------------------------------------------

QCoro::Task<Json> OrderRequests::postOrder(Json order)
{
    const HttpAnswer answer = co_await request("POST", QStringLiteral("/api/orders"), order);
    // Decoded once, ahead of the status checks, because both the accepted order and the refusal
    // text come out of it.
    const Json reply = decodeReply(answer);
    if (answer.status >= 200 && answer.status <= 299 && reply.is_object())
        co_return reply;
    // A success status with a reply that is no object also lands here, so it is not taken for an
    // accepted order. Thus 201 with an object returns, 201 with a list and 409 are rejected, and
    // 503 raises StatusFailure below.
    if (answer.status < 500)
        reject(answer.status, RefusalText::fromBody(reply));
    throw StatusFailure(QStringLiteral("orders"), answer.status);
}

QCoro::Task<Json> OrderRequests::setOrderStatus(QString orderId, QString status,
                                                std::optional<QString> userId,
                                                std::optional<QString> cancelReason,
                                                std::optional<QString> clientUuid)
{
    Json body = {{"status", status}};
    // Optional values are sent only when given: the key is left out and not set to null, so the
    // service can tell "not stated" from a value.
    if (userId)
        body["userId"] = *userId;
    if (cancelReason)
        body["cancelReason"] = *cancelReason;
    if (clientUuid)
        body["clientUuid"] = *clientUuid;
    co_return co_await send(QStringLiteral("POST"), orderPath(orderId) + QStringLiteral("/status"), body);
}

QCoro::Task<Json> OrderRequests::closeTab(QString tableId, Json payments, QString userId,
                                          CloseTabExtras extras)
{
    Json body = Json::object();
    if (extras.clientUuid)
        body["clientUuid"] = *extras.clientUuid;
    body["userId"] = userId;
    body["payments"] = payments;
    // Zero and negative amounts leave the key out, so a tab without a tip sends no `tip` at all.
    // The same holds for the service charge below.
    if (extras.tip > 0)
        body["tip"] = extras.tip;
    if (extras.serviceCharge > 0)
        body["serviceCharge"] = extras.serviceCharge;
    // This tests presence and not content: a list that was given but is empty still goes out, and
    // so stays distinct from a close that states no expectation.
    if (extras.expectOrderIds)
        body["expectOrderIds"] = stringList(*extras.expectOrderIds);
    if (extras.expectClientUuids)
        body["expectClientUuids"] = stringList(*extras.expectClientUuids);
    co_return co_await send(QStringLiteral("POST"), tablePath(tableId) + QStringLiteral("/close-tab"), body);
}

QCoro::Task<Json> OrderRequests::closeTab(QString tableId, Json payments, QString userId)
{
    // Default extras add no keys, so this overload sends just the user and the payments.
    co_return co_await closeTab(tableId, payments, userId, CloseTabExtras());
}

QCoro::Task<Json> OrderRequests::setItemsStatus(QString orderId, QStringList itemIds, QString status,
                                                std::optional<QString> clientUuid)
{
    // One request covers all the listed items, so they share a single status and a single answer.
    Json body = {{"itemIds", stringList(itemIds)}, {"status", status}};
    if (clientUuid)
        body["clientUuid"] = *clientUuid;
    co_return co_await send(QStringLiteral("POST"), orderPath(orderId) + QStringLiteral("/items/status"),
                            body);
}

// `serviceCharge` comes before `tip` here, the reverse of CloseTabExtras. Both are qint64, so
// swapped arguments compile and book each amount under the other's key.
QCoro::Task<> OrderRequests::payOrder(QString orderId, Json payments, qint64 serviceCharge, qint64 tip,
                                      QString userId)
{
    Json body = {{"userId", userId}, {"payments", payments}};
    if (tip > 0)
        body["tip"] = tip;
    if (serviceCharge > 0)
        body["serviceCharge"] = serviceCharge;
    // Sent with request and not send, so this method itself decides which statuses are refusals.
    // Anything below 300 counts as paid, and the body of such an answer is not read.
    const HttpAnswer answer = co_await request("POST", orderPath(orderId) + QStringLiteral("/pay"), body);
    // A payment the service did not confirm is never taken as done: a
    // server error is a refusal too, so it is shown and not queued.
    if (answer.status >= 300)
        rejectWithoutCode(answer.status, decodeReply(answer));
}

QCoro::Task<Json> OrderRequests::prepayOrder(QString orderId, Json payments, QString userId)
{
    const Json body = {{"userId", userId}, {"payments", payments}};
    // Unlike payOrder this goes through the shared send and hands its answer to the caller, so
    // failures follow send's rules and not the check above.
    co_return co_await send(QStringLiteral("POST"), orderPath(orderId) + QStringLiteral("/prepay"), body);
}

QCoro::Task<> OrderRequests::fireCourse(QString orderId, QString userId, std::optional<int> course,
                                        std::optional<QString> clientUuid)
{
    // `course` is always present, as a number or as null, while `clientUuid` is left out when not
    // given. Course 2 sends "course": 2, and no course sends "course": null.
    Json body = {{"userId", userId}, {"course", course ? Json(*course) : Json(nullptr)}};
    if (clientUuid)
        body["clientUuid"] = *clientUuid;
    const HttpAnswer answer =
        co_await request("POST", orderPath(orderId) + QStringLiteral("/fire-course"), body);
    // The rule of payOrder again: a server error is refused in the same way as a 4xx, and a
    // success body is not read.
    if (answer.status >= 300)
        rejectWithoutCode(answer.status, decodeReply(answer));
}

QCoro::Task<> OrderRequests::removeOrderItem(QString orderId, QString itemId, QString reason)
{
    // The reason travels as a JSON body on the DELETE, while the item is named by the path.
    const Json body = {{"reason", reason}};
    const HttpAnswer answer = co_await request(
        "DELETE", orderPath(orderId) + QStringLiteral("/items/") + url::segment(itemId), body);
    // Success returns before any decoding, so an empty body with 204 is fine.
    if (answer.status >= 200 && answer.status <= 299)
        co_return;
    // Only here is the body read, for the refusal's text. A 404 is rejected with it, while a 502
    // goes on to StatusFailure without its body being looked at.
    if (answer.status < 500)
        reject(answer.status, RefusalText::errorOnly(answer::decodedIfAny(answer.body)));
    throw StatusFailure(QStringLiteral("removeOrderItem"), answer.status);
}

QCoro::Task<Json> OrderRequests::moveOrderItem(QString orderId, QString itemId, QString targetTableId,
                                               QString userId, std::optional<QString> clientUuid)
{
    // The path names the order and item as they are now; the body names the table they go to.
    Json body = {{"userId", userId}, {"targetTableId", targetTableId}};
    if (clientUuid)
        body["clientUuid"] = *clientUuid;
    co_return co_await send(QStringLiteral("POST"),
                            orderPath(orderId) + QStringLiteral("/items/") + url::segment(itemId) +
                                QStringLiteral("/move"),
                            body);
}

QCoro::Task<Json> OrderRequests::mergeOrder(QString targetRef, QString sourceRef, QString userId,
                                            std::optional<QString> clientUuid)
{
    // The target is in the path and the source in the body. Both are plain strings, so swapping
    // them compiles but merges the orders the other way round.
    Json body = {{"userId", userId}, {"sourceOrderId", sourceRef}};
    if (clientUuid)
        body["clientUuid"] = *clientUuid;
    co_return co_await send(QStringLiteral("POST"), orderPath(targetRef) + QStringLiteral("/merge"), body);
}

QCoro::Task<Json> OrderRequests::payTableGuest(QString tableId, int guest, QString clientUuid, Json payments,
                                               QString userId)
{
    // This shares the close-tab path with closeTab, and the `guest` key is what marks it as one
    // guest's share. The `clientUuid` is required here, and no tip, service charge or expected
    // orders are sent.
    const Json body = {
        {"clientUuid", clientUuid}, {"userId", userId}, {"guest", guest}, {"payments", payments}};
    co_return co_await send(QStringLiteral("POST"), tablePath(tableId) + QStringLiteral("/close-tab"), body);
}

QCoro::Task<Json> OrderRequests::fetchActiveOrders()
{
    const HttpAnswer answer =
        co_await request("GET", QStringLiteral("/api/orders?locationId=") + url::query(locationId));
    const Json reply = decodeReply(answer);
    // The status is judged before the shape, so an error answer is reported by its status and not
    // mistaken for an empty list.
    if (answer.status != 200)
        throw StatusFailure(QStringLiteral("orders"), answer.status);
    // Two shapes are accepted: a bare list, or an object holding the list under "orders".
    if (reply.is_array())
        co_return reply;
    if (reply.is_object()) {
        auto it = reply.find("orders");
        if (it != reply.end() && it->is_array())
            co_return *it;
        // A missing or null "orders" means no orders, but any other type is an error: {} and
        // {"orders": null} give an empty list, {"orders": 5} throws. The end test must come first,
        // since the end iterator cannot be dereferenced.
        if (it == reply.end() || it->is_null())
            co_return Json::array();
        throw JsonShapeError("\"orders\": expected a list");
    }
    // A reply that is neither list nor object, such as null, counts as no orders.
    co_return Json::array();
}

QCoro::Task<Json> OrderRequests::ordersFeed()
{
    // The same address as fetchActiveOrders, but the answer is judged by getList's rules and not
    // by the lenient ones above. This is a plain function that hands on getList's task, so
    // `co_await` would turn it into a coroutine.
    return getList(QStringLiteral("/api/orders?locationId=") + url::query(locationId),
                   QStringLiteral("orders"));
}

QCoro::Task<Json> OrderRequests::fetchUnpaidChecks()
{
    const HttpAnswer answer =
        co_await request("GET", QStringLiteral("/api/orders/unpaid?locationId=") + url::query(locationId));
    if (answer.status != 200)
        throw StatusFailure(QStringLiteral("unpaid"), answer.status);
    const Json reply = decodeReply(answer);
    // Checks are objects: a list holding anything else is no list of checks.
    const bool checks = reply.is_array() && std::all_of(reply.begin(), reply.end(),
                                                        [](const Json &check) { return check.is_object(); });
    // One wrong entry discards the whole list and not just itself: [{"id": "a"}, 5] gives an empty
    // list. An empty list passes the test and is returned as it is.
    co_return checks ? reply : Json::array();
}

QCoro::Task<Json> OrderRequests::fetchBanquets()
{
    // Holds and banquets share one address and differ by `kind`, whose text must stay the same as
    // the one createBanquet writes.
    co_return co_await getList(QStringLiteral("/api/reservations?locationId=") + url::query(locationId) +
                                   QStringLiteral("&kind=banquet"),
                               QStringLiteral("reservations"));
}

QCoro::Task<Json> OrderRequests::fetchDeliveries()
{
    co_return co_await getList(QStringLiteral("/api/orders/deliveries?locationId=") + url::query(locationId));
}

QCoro::Task<Json> OrderRequests::setDeliveryStatus(QString orderId, QString status, QString userId,
                                                   std::optional<QString> courierId)
{
    Json body = {{"userId", userId}, {"status", status}};
    // With no courier given the key is left out, so a change of status alone says nothing about
    // the courier.
    if (courierId)
        body["courierId"] = *courierId;
    co_return co_await send(QStringLiteral("PATCH"), orderPath(orderId) + QStringLiteral("/delivery"), body);
}

QCoro::Task<QString> OrderRequests::createHold(Json fields)
{
    // The location comes from this client and not from the caller, the same one fetchHolds asks
    // for, so a new hold is filed where it will be looked up.
    const Json reply = co_await send(QStringLiteral("POST"), QStringLiteral("/api/reservations"),
                                     reservationBody(fields, locationId, "hold"));
    co_return replyId(reply);
}

QCoro::Task<Json> OrderRequests::fetchHolds()
{
    co_return co_await getList(QStringLiteral("/api/reservations?locationId=") + url::query(locationId) +
                                   QStringLiteral("&kind=hold"),
                               QStringLiteral("reservations"));
}

QCoro::Task<QString> OrderRequests::createBanquet(Json fields)
{
    // Differs from createHold only in the kind, so a change to the shared fields belongs in
    // reservationBody, where both pick it up.
    const Json reply = co_await send(QStringLiteral("POST"), QStringLiteral("/api/reservations"),
                                     reservationBody(fields, locationId, "banquet"));
    co_return replyId(reply);
}

} // namespace velk::core
