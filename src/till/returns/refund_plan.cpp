/*
 * Does the arithmetic of a refund and remembers the one attempt that got no answer.
 */
#include "till/returns/refund_plan.h"

#include "core/service/api_rejected.h"
#include "core/uuid.h"

#include <algorithm>
#include <limits>

namespace velk::till {

qint64 RefundPlan::maxUnits(qint64 total)
{
    if (total <= 0)
        return 0;
    // Rounds up without adding first, so large totals cannot overflow: 1050 gives 10 + 1 = 11, and
    // amountFor(11, 1050) then caps 1100 at 1050.
    return total / 100 + (total % 100 ? 1 : 0);
}

qint64 RefundPlan::amountFor(qint64 units, qint64 total)
{
    if (units <= 0 || total <= 0)
        return 0;
    // Here units * 100 would overflow, and its true value is above any total.
    if (units > std::numeric_limits<qint64>::max() / 100)
        return total;
    return std::min(units * 100, total);
}

RefundPlan::After RefundPlan::afterFailure(std::exception_ptr failure, bool canQueue)
{
    try {
        // Needs a non-null failure; rethrowing a null exception_ptr is undefined.
        std::rethrow_exception(failure);
    } catch (const ApiRejected &) {
        return After::Refused;
    } catch (...) {
    }
    return canQueue ? After::Queue : After::NeedsConnection;
}

QString RefundPlan::clientUuidFor(const Attempt &attempt)
{
    if (m_unanswered && m_unanswered->first == attempt)
        return m_unanswered->second;
    return newUuid();
}

void RefundPlan::keepForRetry(const Attempt &attempt, const QString &clientUuid)
{
    m_unanswered = std::pair(attempt, clientUuid);
}

void RefundPlan::settle()
{
    m_unanswered.reset();
}

} // namespace velk::till
