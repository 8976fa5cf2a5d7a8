#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/shift_requests.h"
#include "core/service/staff_requests.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"
#include "office/attendance_line.h"

#include <QDate>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QLabel;

namespace velk::kit {
class BarButton;
class OfficeDividedPanel;
class OfficeListBody;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class AttendanceRow;

// The manager's timesheet: the attendance entries of one local calendar
// day, moved day by day. Entries are added for anyone on the roster,
// closed now, corrected (a cleared clock-out reopens one) and deleted. The
// page tests no right of its own: the service refuses, and the page shows
// what it said.
class AttendanceScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    AttendanceScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    QDate day() const { return m_day; }
    bool busy() const { return m_busy; }
    QCoro::Task<> load();
    // Shows the day n calendar days away.
    void moveDays(int n);
    QCoro::Task<> add();
    QCoro::Task<> closeNow(int index);
    QCoro::Task<> edit(int index);
    QCoro::Task<> remove(int index);

    QAbstractButton *previousButton() const { return m_previous; }
    QAbstractButton *nextButton() const { return m_next; }
    QLabel *dayLabel() const { return m_dayLabel; }
    OfficeLoadError *loadError() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }
    BarButton *addButton() const { return m_add; }
    QList<AttendanceRow *> rows() const { return m_rows; }

private:
    AttendanceScreen(ServiceClient api, RosterUser user, BarButton *add, QWidget *parent);
    QCoro::Task<> loadRoster();
    void setBusy(bool busy);
    void refresh();
    void fillRows();
    // After a change was sent: its failure as an error toast, else the
    // success toast and the day loaded again. Busy ends here.
    QCoro::Task<> settle(std::optional<QString> failure, QString success);
    const AttendanceLine *line(int index) const;

    StaffRequests m_api;
    ShiftRequests m_shifts;
    RosterUser m_user;
    QDate m_day;
    std::optional<QList<AttendanceLine>> m_entries;
    std::optional<Json> m_staff;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    // Only the answer for the day on screen is applied: the arrows work
    // while a load runs, and a late answer for the day before is dropped.
    quint64 m_generation = 0;
    QAbstractButton *m_previous = nullptr;
    QAbstractButton *m_next = nullptr;
    QLabel *m_dayLabel = nullptr;
    OfficeLoadError *m_error = nullptr;
    QLabel *m_empty = nullptr;
    OfficeListBody *m_list = nullptr;
    OfficeDividedPanel *m_panel = nullptr;
    BarButton *m_add = nullptr;
    QList<AttendanceRow *> m_rows;
    QString m_logged;
};

} // namespace velk::office
