/*
 * Carries one confirmed refund through to the result the cashier is told. The plan supplies the
 * clientUuid, the request is sent, and on failure RefundPlan::afterFailure picks between
 * reporting, queueing and asking for a connection. Before a result is returned the plan is either
 * settled or told to keep the attempt, which decides whether an identical refund reuses the id.
 */
#include "till/returns/refund_sending.h"

#include "core/service/shift_requests.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "till/receipts/shift_receipts.h"
#include "till/refusal_or.h"

namespace velk::till {

QCoro::Task<RefundSending::Sent> RefundSending::send(OfflineStore &store, ServiceClient api,
                                                     std::shared_ptr<RefundPlan> plan, Refund refund)
{
    // Refers to the coroutine's own copy of `refund`, so it stays valid across the co_await.
    const RefundPlan::Attempt &attempt = refund.attempt;
    const QString clientUuid = plan->clientUuidFor(attempt);
    std::exception_ptr failure;
    try {
        co_await ShiftRequests(api).refund(attempt.orderId, attempt.amount, clientUuid, attempt.method,
                                           attempt.reason, refund.userId);
    } catch (const std::exception &) {
        // Stored so that afterFailure and refusalOr can each rethrow it to learn its type.
        failure = std::current_exception();
    }
    if (!failure) {
        plan->settle();
        co_return Sent{};
    }
    switch (RefundPlan::afterFailure(failure, refund.canQueue)) {
    case RefundPlan::After::Refused:
        plan->settle();
        co_return Sent{Told::Refused, refusalOr(failure, QString())};
    case RefundPlan::After::NeedsConnection:
        plan->keepForRetry(attempt, clientUuid);
        co_return Sent{Told::NeedsConnection, {}};
    case RefundPlan::After::Queue:
        break;
    }
    // Uses the id of the request just sent: the service may have made the refund before the answer
    // was lost.
    const bool queued = store.outbox().enqueueRefund({.amount = attempt.amount,
                                                      .clientUuid = clientUuid,
                                                      .method = attempt.method,
                                                      .number = refund.number,
                                                      .orderId = attempt.orderId,
                                                      .reason = attempt.reason,
                                                      .userId = refund.userId});
    if (!queued) {
        // Not on the device: not done, and the same attempt keeps its id.
        plan->keepForRetry(attempt, clientUuid);
        co_return Sent{Told::NeedsConnection, {}};
    }
    plan->settle();
    // Done only once the entry is queued; lowering the row earlier would show a refund that a
    // failed enqueue never recorded.
    if (refund.rows) {
        const QString orderId = attempt.orderId;
        const qint64 amount = attempt.amount;
        store.lists().patch(*refund.rows, [orderId, amount](QList<Json> rows) {
            return ShiftReceipts::lowered(std::move(rows), orderId, amount);
        });
    }
    co_return Sent{Told::Queued, {}};
}

} // namespace velk::till
