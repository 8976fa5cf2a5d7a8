#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/staff_requests.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace velk::kit {
class BarButton;
class OfficeListBody;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class ExpensesTableView;

// The register of the location's expenses and the organisation's: a
// searchable table with the total of the rows shown, and one dialog that
// adds, changes or deletes an expense.
class ExpensesScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "expenses.manage";

    ExpensesScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    bool busy() const { return m_busy; }
    QCoro::Task<> load();
    // The expense at `row` of the answer; none: a new one.
    QCoro::Task<> open(std::optional<int> row);

    OfficeLoadError *loadError() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }
    OfficeListBody *listBody() const { return m_list; }
    ExpensesTableView *table() const { return m_table; }
    BarButton *addButton() const { return m_add; }

private:
    ExpensesScreen(ServiceClient api, RosterUser user, QString title, BarButton *add, QWidget *parent);
    void refresh();
    void setBusy(bool busy);

    StaffRequests m_api;
    RosterUser m_user;
    std::optional<Json> m_rows;
    std::optional<QString> m_errorText;
    QString m_query;
    bool m_busy = false;
    // Only the latest load's answer is applied: rows stay tappable while
    // busy, so two changes and their reloads can overlap.
    quint64 m_generation = 0;
    OfficeLoadError *m_error = nullptr;
    QLabel *m_empty = nullptr;
    OfficeListBody *m_list = nullptr;
    ExpensesTableView *m_table = nullptr;
    BarButton *m_add = nullptr;
};

} // namespace velk::office
