#pragma once

#include <QWidget>

#include <memory>

#include "platform/namespaces.h"

class QAbstractButton;
class QLabel;

namespace velk::core {
class DateTimeEntry;
}

namespace velk::kit {

class PrimaryButton;

// The time step of the date-time entry: the hour and the minute, each with
// a step up above and a step down below (held, they repeat), and "Done".
class TimePage : public QWidget
{
    Q_OBJECT
public:
    explicit TimePage(std::shared_ptr<DateTimeEntry> entry, QWidget *parent = nullptr);

    QLabel *hourLabel() const { return m_hour; }
    QLabel *minuteLabel() const { return m_minute; }
    QAbstractButton *hourUp() const { return m_hourUp; }
    QAbstractButton *hourDown() const { return m_hourDown; }
    QAbstractButton *minuteUp() const { return m_minuteUp; }
    QAbstractButton *minuteDown() const { return m_minuteDown; }
    PrimaryButton *confirm() const { return m_confirm; }

private:
    void refresh();

    std::shared_ptr<DateTimeEntry> m_entry;
    QLabel *m_hour = nullptr;
    QLabel *m_minute = nullptr;
    QAbstractButton *m_hourUp = nullptr;
    QAbstractButton *m_hourDown = nullptr;
    QAbstractButton *m_minuteUp = nullptr;
    QAbstractButton *m_minuteDown = nullptr;
    PrimaryButton *m_confirm = nullptr;
};

} // namespace velk::kit
