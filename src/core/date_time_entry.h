#pragma once

#include <QDate>
#include <QDateTime>

#include "core/month_pages.h"
#include "platform/namespaces.h"

namespace velk::core {

// What the two-step date-time entry holds: a day picked on the month pages
// between two bounds, then an hour and a minute. All in local time; the
// result has no seconds.
class DateTimeEntry : public MonthPages
{
public:
    // An initial moment outside the bounds starts at the nearer bound (a
    // delivery edited after its time); an invalid one starts at the first.
    DateTimeEntry(const QDateTime &initial, const QDateTime &first, const QDateTime &last);

    int hour() const { return m_hour; }
    int minute() const { return m_minute; }

    // Round the clock: 23 + 1 is 0, 0 − 1 is 59 for minutes.
    void stepHour(int delta);
    void stepMinute(int delta);

    // The picked day and time; a time the clocks skip that day gives the
    // first moment after the gap.
    QDateTime result() const;

private:
    int m_hour = 0;
    int m_minute = 0;
};

} // namespace velk::core
