#pragma once

#include <QDate>
#include <QList>

#include "platform/namespaces.h"

namespace velk::core {

// A day picked on month pages between two bounds (both selectable), with the
// month on show. The till's date-time entry and the office's date picker
// page through the same months.
class MonthPages
{
public:
    // A start outside the bounds starts at the nearer bound; an invalid one
    // at the first. A last bound before the first counts as the first.
    MonthPages(const QDate &start, const QDate &first, const QDate &last);

    QDate firstDate() const { return m_first; }
    QDate lastDate() const { return m_last; }
    QDate date() const { return m_date; }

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

private:
    QDate m_first;
    QDate m_last;
    QDate m_date;
    QDate m_month;
};

} // namespace velk::core
