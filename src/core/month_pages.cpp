/*
 * Keeps the picked day and the month on show apart, so paging moves the month alone while picking
 * a day moves both. The month is held as its first day, which lets months be compared as plain
 * dates.
 */
#include "core/month_pages.h"

#include <algorithm>

namespace velk::core {

namespace {

QDate firstOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

} // namespace

MonthPages::MonthPages(const QDate &start, const QDate &first, const QDate &last)
    : m_first(first)
    , m_last(std::max(last, first))
{
    // Clamping needs ordered bounds, which the maximum taken for m_last guarantees.
    m_date = start.isValid() ? std::clamp(start, m_first, m_last) : m_first;
    m_month = firstOfMonth(m_date);
}

bool MonthPages::hasPreviousMonth() const
{
    return m_month > firstOfMonth(m_first);
}

bool MonthPages::hasNextMonth() const
{
    return m_month < firstOfMonth(m_last);
}

void MonthPages::showPreviousMonth()
{
    if (hasPreviousMonth())
        m_month = m_month.addMonths(-1);
}

void MonthPages::showNextMonth()
{
    if (hasNextMonth())
        m_month = m_month.addMonths(1);
}

QList<QDate> MonthPages::monthGrid(Qt::DayOfWeek firstDayOfWeek) const
{
    // The added 7 keeps the remainder from staying negative: a 1st on Wednesday in weeks from
    // Sunday gives 3 - 7 = -4, then 3 days back.
    const int back = ((m_month.dayOfWeek() - int(firstDayOfWeek)) % 7 + 7) % 7;
    const QDate start = m_month.addDays(-back);
    QList<QDate> days;
    days.reserve(42);
    for (int i = 0; i < 42; ++i)
        days.append(start.addDays(i));
    return days;
}

bool MonthPages::isSelectable(const QDate &day) const
{
    return day.isValid() && m_first <= day && day <= m_last;
}

bool MonthPages::pickDate(const QDate &day)
{
    if (!isSelectable(day))
        return false;
    m_date = day;
    m_month = firstOfMonth(day);
    return true;
}

} // namespace velk::core
