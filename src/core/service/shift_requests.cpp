// Cash, shifts, receipts, refunds and staff time.
//
// Every id goes into a path segment or query value percent-encoded (a
// "client:<uuid>" reference keeps its colon): an id never changes what a
// request addresses.

#include "core/service/shift_requests.h"
#include "core/http/url_encoding.h"
#include "core/service/answer_rules.h"
#include "core/service/api_rejected.h"
#include "core/service/refusal_text.h"
#include "core/service/till_steps.h"

namespace velk::core {

using till_steps::decodeReply;
using till_steps::orderPath;
using till_steps::reject;
using till_steps::rejectWithoutCode;

namespace {

QString shiftPath(const QString &shiftId)
{
    // The id is encoded as one path segment, so callers can append "/cash" or "/orders" to the
    // result directly.
    return QStringLiteral("/api/shifts/") + url::segment(shiftId);
}

// `error` first, then `message`, and no code: how a refused shift opening reads.
std::optional<QString> errorThenMessage(const Json &body)
{
    // The reverse of RefusalText::fromBody: {"error": "A", "message": "B"} gives "A" here and "B"
    // there. The fallback counts only when `error` is absent or null, so it can then yield nothing
    // but `message`.
    const RefusalText errorOnly = RefusalText::errorOnly(body);
    return errorOnly.error ? errorOnly.error : RefusalText::fromBody(body).error;
}

} // namespace

// ---- cash and shifts -------------------------------------------------------

QCoro::Task<> ShiftRequests::postCashOp(QString shiftId, Json operation)
{
    // `operation` is sent unchanged; the caller must have filled in everything the service needs,
    // as only the shift is added, through the path.
    const HttpAnswer answer =
        co_await request("POST", shiftPath(shiftId) + QStringLiteral("/cash"), operation);
    // The body of a success is not read, so an odd or empty one cannot turn a recorded operation
    // into a failure.
    if (answer.status >= 200 && answer.status <= 299)
        co_return;
    if (answer.status < 500)
        reject(answer.status, RefusalText::fromBody(answer::decodedIfAny(answer.body)));
    // Named by a short word instead of the path, so the failure carries no shift id.
    throw StatusFailure(QStringLiteral("cash"), answer.status);
}

QCoro::Task<Json> ShiftRequests::openShift(qint64 openingCash, QString openedById)
{
    const Json body = {{"locationId", locationId}, {"openedById", openedById}, {"openingCash", openingCash}};
    const HttpAnswer answer = co_await request("POST", QStringLiteral("/api/shifts"), body);
    const Json reply = decodeReply(answer);
    // A success status is not enough: the caller needs the shift object, so a 2xx with any other
    // body is treated as refused.
    if (answer.status >= 200 && answer.status <= 299 && reply.is_object())
        co_return reply;
    // There is no StatusFailure branch here: whatever status gets this far becomes ApiRejected,
    // with text but no code.
    throw ApiRejected(answer.status, errorThenMessage(reply));
}

QCoro::Task<Json> ShiftRequests::closeShift(QString shiftId, qint64 countedCash, QString closedById,
                                            QString clientUuid)
{
    // The shift is named in the body, not in the path as for cash or xReport. `clientUuid` comes
    // from the caller and is passed on as it is.
    const Json body = {{"clientUuid", clientUuid},
                       {"shiftId", shiftId},
                       {"closedById", closedById},
                       {"countedCash", countedCash}};
    co_return co_await send(QStringLiteral("PATCH"), QStringLiteral("/api/shifts"), body);
}

QCoro::Task<Json> ShiftRequests::xReport(QString shiftId, QString userId)
{
    co_return co_await getMap(shiftPath(shiftId) + QStringLiteral("/xreport?userId=") + url::query(userId));
}

QCoro::Task<Json> ShiftRequests::closeDay(QString businessDate, QString userId)
{
    // closeDay and acceptShift post to the same address; `action` tells them apart, so its text
    // must stay exact.
    const Json body = {{"userId", userId}, {"action", "close_day"}, {"businessDate", businessDate}};
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/shift-acceptance"), body);
}

QCoro::Task<Json> ShiftRequests::acceptShift(QString shiftId, qint64 recountedCash, QString userId)
{
    // `recountedCash` is sent as the caller's figure; no comparison with the cash counted at
    // closing happens here.
    const Json body = {
        {"userId", userId}, {"action", "accept"}, {"shiftId", shiftId}, {"recountedCash", recountedCash}};
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/shift-acceptance"), body);
}

QCoro::Task<std::optional<Json>> ShiftRequests::fetchOpenShift()
{
    const HttpAnswer answer =
        co_await request("GET", QStringLiteral("/api/shifts?locationId=") + url::query(locationId));
    // The body is decoded before the status is looked at, so a failure in decodeReply comes ahead
    // of the StatusFailure below.
    const Json reply = decodeReply(answer);
    if (answer.status != 200)
        throw StatusFailure(QStringLiteral("shift"), answer.status);
    // No open shift is a normal result, not an error: a 200 with null, {} or {"id": null} gives
    // nullopt. Only an object with a real id counts as a shift.
    if (reply.is_object()) {
        auto it = reply.find("id");
        if (it != reply.end() && !it->is_null())
            co_return reply;
    }
    co_return std::nullopt;
}

QCoro::Task<Json> ShiftRequests::shiftOrders(QString shiftId, QString userId)
{
    // getList is called without a key, so the answer must be a bare list; an object fails as a
    // shape error. A refusal's text is not read, only its status.
    co_return co_await getList(shiftPath(shiftId) + QStringLiteral("/orders?userId=") + url::query(userId));
}

QCoro::Task<Json> ShiftRequests::shiftHistory(QString userId)
{
    // The location goes in the query because this address is not under posPath.
    co_return co_await getList(QStringLiteral("/api/shifts/history?locationId=") + url::query(locationId) +
                               QStringLiteral("&userId=") + url::query(userId));
}

QCoro::Task<Json> ShiftRequests::receiptData(QString orderId, QString userId)
{
    co_return co_await getMap(orderPath(orderId) + QStringLiteral("/receipt-data?userId=") +
                              url::query(userId));
}

QCoro::Task<Json> ShiftRequests::refund(QString orderId, qint64 amount, QString clientUuid, QString method,
                                        QString reason, QString userId)
{
    // No reason typed is no reason at all, not an empty one.
    const Json body = {{"clientUuid", clientUuid},
                       {"userId", userId},
                       {"amount", amount},
                       {"method", method},
                       {"reason", reason.isEmpty() ? Json(nullptr) : Json(reason)}};
    // `amount` goes out as given, with no check of its sign or size here. A refusal below 500
    // reaches the caller as ApiRejected with the service's text and code.
    co_return co_await send(QStringLiteral("POST"), orderPath(orderId) + QStringLiteral("/refund"), body);
}

QCoro::Task<Json> ShiftRequests::createReturn(Json returnBody)
{
    // The body is passed through untouched; only the location is supplied here, by the path.
    co_return co_await send(QStringLiteral("POST"), posPath() + QStringLiteral("/returns"), returnBody);
}

QCoro::Task<Json> ShiftRequests::setReceiptCashier(QString shiftId, std::optional<QString> cashierId,
                                                   QString mode, QString userId)
{
    // With no cashier the key is still sent, as an explicit null. Whether `mode` and `cashierId`
    // fit together is left to the caller.
    const Json body = {
        {"userId", userId}, {"mode", mode}, {"cashierId", cashierId ? Json(*cashierId) : Json(nullptr)}};
    co_return co_await send(QStringLiteral("PATCH"), shiftPath(shiftId) + QStringLiteral("/receipt-cashier"),
                            body);
}

QCoro::Task<Json> ShiftRequests::receiptCashierCandidates(QString shiftId, QString userId)
{
    // Reads from the same address that setReceiptCashier patches.
    co_return co_await getMap(shiftPath(shiftId) + QStringLiteral("/receipt-cashier?userId=") +
                              url::query(userId));
}

// ---- staff time ------------------------------------------------------------

QCoro::Task<Json> ShiftRequests::clockIn(QString userId)
{
    // Clocking in names the location; clockOut below sends the user alone.
    const Json body = {{"userId", userId}, {"locationId", locationId}};
    co_return co_await send(QStringLiteral("POST"), QStringLiteral("/api/staff/clock-in"), body);
}

QCoro::Task<Json> ShiftRequests::clockOut(QString userId)
{
    const Json body = {{"userId", userId}};
    co_return co_await send(QStringLiteral("POST"), QStringLiteral("/api/staff/clock-out"), body);
}

QCoro::Task<Json> ShiftRequests::fetchAttendance(QString actorUserId, QString day)
{
    const HttpAnswer answer =
        co_await request("GET", QStringLiteral("/api/staff/attendance?locationId=") + url::query(locationId) +
                                    QStringLiteral("&day=") + url::query(day) +
                                    QStringLiteral("&actorUserId=") + url::query(actorUserId));
    // Decoded for every status, because a refusal's text is needed too; getList would report any
    // non-200 without it.
    const Json reply = answer::decodedIfAny(answer.body);
    if (answer.status == 200 && reply.is_array())
        co_return reply;
    // A 200 that is not a list is refused here as well, with status 200.
    if (answer.status < 500)
        rejectWithoutCode(answer.status, reply);
    throw StatusFailure(QStringLiteral("attendance"), answer.status);
}

QCoro::Task<Json> ShiftRequests::personalSummary(QString userId, QString period)
{
    // The location is sent as a query value next to the user, since this path names neither.
    co_return co_await getMap(QStringLiteral("/api/staff/summary?userId=") + url::query(userId) +
                              QStringLiteral("&locationId=") + url::query(locationId) +
                              QStringLiteral("&period=") + url::query(period));
}

} // namespace velk::core
