/*
 * Checks a typed prepayment against the order's total, which is rounded once at construction, and
 * packs it as a one-payment list.
 */
#include "till/payment/prepayment_entry.h"

#include "core/numbers/format.h"

#include <algorithm>

namespace velk::till {

PrepaymentEntry::PrepaymentEntry(qint64 total, bool roundTotals, QString method)
    : m_total(roundTotals ? roundDown(total) : total)
    , m_method(std::move(method))
{}

bool PrepaymentEntry::isValid() const
{
    const qint64 a = amount();
    return a > 0 && a < m_total;
}

bool PrepaymentEntry::isWholeAmount() const
{
    const qint64 a = amount();
    return a >= 1 && a >= m_total;
}

qint64 PrepaymentEntry::remainder() const
{
    // The upper bound is raised to 0 for a negative total, since std::clamp needs its bounds in
    // order.
    return std::clamp(m_total - amount(), qint64(0), std::max(m_total, qint64(0)));
}

Json PrepaymentEntry::result() const
{
    Json payment = Json::object();
    payment["method"] = m_method;
    payment["amount"] = amount();
    return Json::array({payment});
}

} // namespace velk::till
