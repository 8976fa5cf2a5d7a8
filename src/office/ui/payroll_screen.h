#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/staff_requests.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QLabel;

namespace velk::kit {
class OfficeListBody;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class PayrollTableView;

// Every employee's payroll of one month: hours, accrued pay, bonuses,
// fines, payouts, advances and what is left to pay, with the totals of the
// rows the search keeps. The month switches back freely and forward up to
// the current one; a row opens that employee's month, and the page loads the
// month again when something was changed there.
class PayrollScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "payroll.manage";

    PayrollScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    const QString &month() const { return m_month; }
    QCoro::Task<> load();
    // Drops the month shown and loads the one n months away.
    QCoro::Task<> changeMonth(int n);
    // The employee at `row` of the answer's rows.
    QCoro::Task<> open(int row);

    OfficeLoadError *loadError() const { return m_error; }
    OfficeListBody *listBody() const { return m_list; }
    QAbstractButton *previousButton() const { return m_previous; }
    QAbstractButton *nextButton() const { return m_next; }
    QLabel *monthLabel() const { return m_monthLabel; }
    QLabel *noStaffLabel() const { return m_noStaff; }
    QLabel *nothingFoundLabel() const { return m_nothingFound; }
    QLabel *hintLabel() const { return m_hint; }
    PayrollTableView *table() const { return m_table; }

private:
    void refresh();
    void showList();

    StaffRequests m_api;
    RosterUser m_user;
    QString m_month;
    std::optional<Json> m_data;
    std::optional<QString> m_errorText;
    QString m_query;
    // Only the latest load's answer is applied: a reload started when the
    // detail closed may arrive after the next month's.
    quint64 m_generation = 0;
    OfficeLoadError *m_error = nullptr;
    OfficeListBody *m_list = nullptr;
    QAbstractButton *m_previous = nullptr;
    QAbstractButton *m_next = nullptr;
    QLabel *m_monthLabel = nullptr;
    QLabel *m_noStaff = nullptr;
    QLabel *m_nothingFound = nullptr;
    QLabel *m_hint = nullptr;
    PayrollTableView *m_table = nullptr;
};

} // namespace velk::office
