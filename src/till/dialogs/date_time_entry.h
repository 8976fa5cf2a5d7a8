#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>

#include "platform/namespaces.h"

namespace velk::till {

// What the two-step date-time entry holds: a day picked on a month page
// between two bounds, then an hour and a minute. All in local time; the
// result has no seconds.
class DateTimeEntry
{
public:
    // An initial moment outside the bounds starts at the nearer bound (a
    // delivery edited after its time); an invalid one starts at the first.
    DateTimeEntry(const QDateTime &initial, const QDateTime &first, const QDateTime &last);

    QDate firstDate() const { return m_first; }
    QDate lastDate() const { return m_last; }
    QDate date() const { return m_date; }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }

    // The month page on show, as its first day.
    QDate month() const { return m_month; }
    bool hasPreviousMonth() const;
    bool hasNextMonth() const;
    void showPreviousMonth();
    void showNextMonth();
    // The 42 days (six weeks) of the month page, from the week's first day
    // on or before the 1st.
    QList<QDate> monthGrid(Qt::DayOfWeek firstDayOfWeek) const;

    bool isSelectable(const QDate &day) const;
    // False (and nothing changes) for a day outside the bounds.
    bool pickDate(const QDate &day);
    // Round the clock: 23 + 1 is 0, 0 − 1 is 59 for minutes.
    void stepHour(int delta);
    void stepMinute(int delta);

    // The picked day and time; a time the clocks skip that day gives the
    // first moment after the gap.
    QDateTime result() const;

private:
    QDate m_first;
    QDate m_last;
    QDate m_date;
    QDate m_month;
    int m_hour = 0;
    int m_minute = 0;
};

} // namespace velk::till
