#pragma once

#include <QDate>
#include <QList>
#include <QRgb>
#include <QWidget>

#include <memory>

#include "core/month_pages.h"
#include "platform/namespaces.h"

class QAbstractButton;
class QLabel;

namespace velk::kit {

// The ink of a month grid on its surface: the till's or the office's.
struct MonthGridLook
{
    QRgb text;
    QRgb secondary;
};

// A month page in the interface language (its month and day names, its first
// day of the week), with the months before and after, mirrored in a
// right-to-left language. Days outside the bounds cannot be tapped; a tap on
// a day picks it and reports it.
class MonthGrid : public QWidget
{
    Q_OBJECT
public:
    MonthGrid(std::shared_ptr<core::MonthPages> pages, MonthGridLook look, QWidget *parent = nullptr);

    QLabel *monthTitle() const { return m_title; }
    QAbstractButton *previousMonth() const { return m_previous; }
    QAbstractButton *nextMonth() const { return m_next; }
    // The cell that shows the day on the current page, or null.
    QAbstractButton *dayButton(const QDate &day) const;
    Qt::DayOfWeek weekStart() const { return m_weekStart; }
    const core::MonthPages &pages() const { return *m_pages; }

signals:
    void dayPicked(QDate day);

private:
    void refresh();

    std::shared_ptr<core::MonthPages> m_pages;
    MonthGridLook m_look;
    Qt::DayOfWeek m_weekStart = Qt::Monday;
    QLabel *m_title = nullptr;
    QAbstractButton *m_previous = nullptr;
    QAbstractButton *m_next = nullptr;
    QList<QAbstractButton *> m_days;
    QList<QDate> m_shown;
};

} // namespace velk::kit
