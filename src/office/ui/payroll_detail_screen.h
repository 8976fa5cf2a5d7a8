#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/staff_requests.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;

namespace velk::kit {
class BarButton;
class OfficeAppBar;
class OfficeListPanel;
class OfficeTableRows;
} // namespace velk::kit

namespace velk::office {

struct PayrollEntryResult;

// One employee's month: the figures of their row and the month's entries,
// which are added through the entry form and deleted after a question. A
// payout or advance from the till is taken out of the location's open shift
// by the service, and its delete puts the money back. The page answers
// whether it changed anything, however it is left.
class PayrollDetailScreen : public OfficePage
{
    Q_OBJECT
public:
    PayrollDetailScreen(ServiceClient api, RosterUser user, QString month, Json row, Json entries,
                        QWidget *parent = nullptr);

    // Pushes the page; true when an entry was created or deleted.
    static QCoro::Task<bool> open(QWidget *context, ServiceClient api, RosterUser user, QString month,
                                  Json row, Json entries);

    // The currency after the payroll pages' money: the menu's, "" without one.
    static QString currency();

    bool isBusy() const { return m_busy; }
    bool changed() const { return m_changed; }
    const Json &row() const { return m_row; }
    const Json &entries() const { return m_entries; }

    QCoro::Task<> add();
    // Asks, then deletes the entry at `index` of the entries shown.
    QCoro::Task<> remove(int index);
    // Sends the form's entry (what add() does once the form answered).
    QCoro::Task<> create(PayrollEntryResult result);
    // Closes the page with its answer.
    void close();

    OfficeAppBar *appBar() const { return m_appBar; }
    // The nine figures' values, top to bottom.
    QList<QLabel *> figures() const { return m_figures; }
    QLabel *noEntriesLabel() const { return m_noEntries; }
    OfficeListPanel *entriesPanel() const { return m_entriesPanel; }
    OfficeTableRows *entryRows() const;
    BarButton *addButton() const { return m_add; }
    BarButton *backButton() const { return m_back; }

private:
    void refresh();
    void setBusy(bool busy);
    // The month again: the employee's row (kept when absent) and entries.
    QCoro::Task<> reload();
    using Request = std::function<QCoro::Task<>()>;
    // Sends a create or a delete, then the month again; a refusal with 409
    // reads `conflict`. A failure ends in a toast, and so does a reload that
    // failed after the change was made, with a text of its own.
    QCoro::Task<> change(Request send, QString conflict);

    StaffRequests m_api;
    RosterUser m_user;
    QString m_month;
    Json m_row;
    Json m_entries;
    bool m_busy = false;
    bool m_changed = false;
    OfficeAppBar *m_appBar = nullptr;
    QList<QLabel *> m_figures;
    QLabel *m_noEntries = nullptr;
    OfficeListPanel *m_entriesPanel = nullptr;
    BarButton *m_add = nullptr;
    BarButton *m_back = nullptr;
};

} // namespace velk::office
