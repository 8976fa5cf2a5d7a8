/*
 * Keeps a picked day, a shown month page and a time of day for a two-step entry. The constructor
 * turns the bounds and the initial moment into local time and clamps the start between them. Month
 * paging and day picking then stay inside the bounding dates, while hours and minutes wrap round
 * without carrying into each other or the day.
 */
#include "till/dialogs/date_time_entry.h"

#include <algorithm>

namespace velk::till {

namespace {

QDate firstOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

int wrap(int value, int modulus)
{
    // The remainder of a negative number is negative in C++, so the modulus is added back: -1 by
    // 60 gives -1, then 59.
    return ((value % modulus) + modulus) % modulus;
}

} // namespace

DateTimeEntry::DateTimeEntry(const QDateTime &initial, const QDateTime &first, const QDateTime &last)
{
    const QDateTime from = first.toLocalTime();
    // A last moment before the first is raised to it, since the clamp below needs its bounds in
    // order.
    const QDateTime to = std::max(last.toLocalTime(), from);
    QDateTime start = initial.isValid() ? initial.toLocalTime() : from;
    start = std::clamp(start, from, to);
    m_first = from.date();
    m_last = to.date();
    m_date = start.date();
    m_month = firstOfMonth(m_date);
    m_hour = start.time().hour();
    m_minute = start.time().minute();
}

bool DateTimeEntry::hasPreviousMonth() const
{
    return m_month > firstOfMonth(m_first);
}

bool DateTimeEntry::hasNextMonth() const
{
    return m_month < firstOfMonth(m_last);
}

void DateTimeEntry::showPreviousMonth()
{
    if (hasPreviousMonth())
        m_month = m_month.addMonths(-1);
}

void DateTimeEntry::showNextMonth()
{
    if (hasNextMonth())
        m_month = m_month.addMonths(1);
}

QList<QDate> DateTimeEntry::monthGrid(Qt::DayOfWeek firstDayOfWeek) const
{
    // Days to step back from the 1st: for a month that begins on Wednesday (3), weeks from Monday
    // (1) give 2, and weeks from Sunday (7) give wrap(-4, 7) = 3.
    const int back = wrap(m_month.dayOfWeek() - int(firstDayOfWeek), 7);
    const QDate start = m_month.addDays(-back);
    QList<QDate> days;
    days.reserve(42);
    for (int i = 0; i < 42; ++i)
        days.append(start.addDays(i));
    return days;
}

bool DateTimeEntry::isSelectable(const QDate &day) const
{
    return day.isValid() && m_first <= day && day <= m_last;
}

bool DateTimeEntry::pickDate(const QDate &day)
{
    if (!isSelectable(day))
        return false;
    m_date = day;
    // A day picked from the grid's edge may belong to a neighbouring month, so the page follows
    // it.
    m_month = firstOfMonth(day);
    return true;
}

void DateTimeEntry::stepHour(int delta)
{
    m_hour = wrap(m_hour + delta, 24);
}

void DateTimeEntry::stepMinute(int delta)
{
    m_minute = wrap(m_minute + delta, 60);
}

QDateTime DateTimeEntry::result() const
{
    // A wall time that the clocks skip (the hour lost when summer time
    // begins) names no moment: the first minute after the gap stands in.
    const int picked = m_hour * 60 + m_minute;
    QDateTime moment(m_date, QTime(m_hour, m_minute), Qt::LocalTime);
    for (int later = 1; !moment.isValid() && later <= 24 * 60; ++later) {
        // Minutes past midnight run on into the next day: 23:30 is 1410, and 30 minutes later is
        // 1440, which gives day + 1 at 00:00.
        const int minutes = picked + later;
        moment = QDateTime(m_date.addDays(minutes / (24 * 60)), QTime(minutes % (24 * 60) / 60, minutes % 60),
                           Qt::LocalTime);
    }
    return moment;
}

} // namespace velk::till
