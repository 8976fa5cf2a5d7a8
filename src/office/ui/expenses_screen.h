#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/staff_requests.h"
#include "kit/office/office_table_page.h"
#include "kit/screen_namespaces.h"
#include "office/expense_line.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace velk::kit {
class BarButton;
} // namespace velk::kit

namespace velk::office {

// The register of the location's expenses and the organisation's: a
// searchable table with the total of the rows shown, and one dialog that
// adds, changes or deletes an expense. Four columns from a window 600 wide,
// two below.
class ExpensesScreen : public OfficeTablePage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "expenses.manage";

    ExpensesScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    bool busy() const { return m_busy; }
    QCoro::Task<> load();
    // The expense at `row` of the answer; none: a new one.
    QCoro::Task<> open(std::optional<int> row);

    BarButton *addButton() const { return m_add; }

private:
    ExpensesScreen(ServiceClient api, RosterUser user, QString title, BarButton *add, QWidget *parent);
    OfficeTableRow tableRow(int i, bool wide) const;
    // An amount and the menu's currency after a space.
    QString money(qint64 amount) const;
    void refresh();
    void setBusy(bool busy);

    StaffRequests m_api;
    RosterUser m_user;
    std::optional<Json> m_rows;
    QList<ExpenseLine> m_lines;
    QString m_currency;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    // Only the latest load's answer is applied: rows stay tappable while
    // busy, so two changes and their reloads can overlap.
    quint64 m_generation = 0;
    BarButton *m_add = nullptr;
};

} // namespace velk::office
