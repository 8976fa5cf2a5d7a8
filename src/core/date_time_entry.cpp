#include "core/date_time_entry.h"

#include <algorithm>

namespace velk::core {

namespace {

int wrap(int value, int modulus)
{
    return ((value % modulus) + modulus) % modulus;
}

// The bounds in local time, the last never before the first.
QDateTime lower(const QDateTime &first)
{
    return first.toLocalTime();
}

QDateTime upper(const QDateTime &first, const QDateTime &last)
{
    return std::max(last.toLocalTime(), lower(first));
}

QDateTime startWithin(const QDateTime &initial, const QDateTime &first, const QDateTime &last)
{
    return std::clamp(initial.isValid() ? initial.toLocalTime() : lower(first), lower(first),
                      upper(first, last));
}

} // namespace

DateTimeEntry::DateTimeEntry(const QDateTime &initial, const QDateTime &first, const QDateTime &last)
    : core::MonthPages(startWithin(initial, first, last).date(), lower(first).date(),
                       upper(first, last).date())
{
    const QDateTime start = startWithin(initial, first, last);
    m_hour = start.time().hour();
    m_minute = start.time().minute();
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
    const QDate day = date();
    QDateTime moment(day, QTime(m_hour, m_minute), Qt::LocalTime);
    for (int later = 1; !moment.isValid() && later <= 24 * 60; ++later) {
        const int minutes = picked + later;
        moment = QDateTime(day.addDays(minutes / (24 * 60)), QTime(minutes % (24 * 60) / 60, minutes % 60),
                           Qt::LocalTime);
    }
    return moment;
}

} // namespace velk::core
