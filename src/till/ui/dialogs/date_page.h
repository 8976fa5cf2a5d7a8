#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include <memory>

#include "kit/screen_namespaces.h"

class QAbstractButton;
class QLabel;

namespace velk::till {
class DateTimeEntry;
}

namespace velk::till {

// The date step of the date-time entry: a month grid in the interface
// language (its month and day names, its first day of the week), with the
// months before and after. Days outside the bounds cannot be tapped; a tap
// on a day closes the page with that date.
class DatePage : public QWidget
{
    Q_OBJECT
public:
    explicit DatePage(std::shared_ptr<DateTimeEntry> entry, QWidget *parent = nullptr);

    QLabel *monthTitle() const { return m_title; }
    QAbstractButton *previousMonth() const { return m_previous; }
    QAbstractButton *nextMonth() const { return m_next; }
    // The cell that shows the day on the current page, or null.
    QAbstractButton *dayButton(const QDate &day) const;

private:
    void refresh();

    std::shared_ptr<DateTimeEntry> m_entry;
    Qt::DayOfWeek m_weekStart = Qt::Monday;
    QLabel *m_title = nullptr;
    QAbstractButton *m_previous = nullptr;
    QAbstractButton *m_next = nullptr;
    QList<QAbstractButton *> m_days;
    QList<QDate> m_shown;
};

} // namespace velk::till
