#pragma once

#include "kit/press_ink.h"
#include "kit/screen_namespaces.h"
#include "office/attendance_line.h"

#include <functional>

class QAbstractButton;
class QLabel;

namespace velk::office {

// One attendance entry in the timesheet: the name in bold, the position in
// grey, the times (blue while the entry is open, grey once closed), then a
// close-now check for an open entry and the red bin. A tap on the row
// edits the entry; while the page is busy neither the row nor its buttons
// take taps.
class AttendanceRow : public PressInk
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> edit;
        std::function<void()> closeNow;
        std::function<void()> remove;
    };

    AttendanceRow(const AttendanceLine &line, Actions actions, QWidget *parent = nullptr);

    void setBusy(bool busy);

    QLabel *nameLabel() const { return m_name; }
    QLabel *positionLabel() const { return m_position; }
    QLabel *timesLabel() const { return m_times; }
    // None for a closed entry.
    QAbstractButton *closeButton() const { return m_close; }
    QAbstractButton *deleteButton() const { return m_delete; }

private:
    Actions m_actions;
    QLabel *m_name = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_times = nullptr;
    QAbstractButton *m_close = nullptr;
    QAbstractButton *m_delete = nullptr;
};

} // namespace velk::office
