#pragma once

#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_report_scaffold.h"
#include "kit/screen_namespaces.h"
#include "office/stock_history.h"
#include "office/stock_period.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QStackedWidget;

namespace velk::kit {
class OfficeChoiceChips;
class OfficeListPanel;
class OfficeLoadError;
class OfficeTableRows;
} // namespace velk::kit

namespace velk::office {

// What happened to one stock item over a period: the balance at its start
// and end and every movement between, each opening its document's page or
// its details. Opened without dates it shows the last month; with a range
// (a report's) it shows that range until a period is chosen.
class StockMovementsScreen : public OfficeReportScaffold
{
    Q_OBJECT
public:
    StockMovementsScreen(ServiceClient api, RosterUser user, QString productId, QString productName,
                         std::optional<QDateTime> from, std::optional<QDateTime> to,
                         QWidget *parent = nullptr);
    ~StockMovementsScreen() override;

    static QCoro::Task<> open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                              QString productId, QString productName, std::optional<QDateTime> from,
                              std::optional<QDateTime> to);

    // A chip: its period from now on, loaded at once (also the one shown).
    void select(StockPeriod period);
    QCoro::Task<> load();
    // The movement at `row`: its document's page, else its details.
    QCoro::Task<> openMovement(int row);

    std::optional<StockPeriod> period() const { return m_period; }
    // The instants the next load asks for.
    StockRange range() const;
    bool loading() const { return m_loading; }
    const std::optional<StockHistory> &history() const { return m_history; }
    // What the body shows: "error", "loading" or "history".
    QString showing() const;
    OfficeChoiceChips *chips() const { return m_chips; }
    OfficeLoadError *loadError() const { return m_error; }
    OfficeListPanel *list() const { return m_list; }
    QLabel *openingLabel() const { return m_opening; }
    QLabel *closingLabel() const { return m_closing; }
    QLabel *emptyLabel() const { return m_empty; }
    QWidget *content() const { return m_content; }

private:
    void refresh();
    // Lets go of the history shown, freed off the window's thread.
    void dropHistory();

    StockRequests m_api;
    RosterUser m_user;
    QString m_productId;
    StockRange m_fixed;
    std::optional<StockPeriod> m_period;
    std::optional<StockHistory> m_history;
    std::optional<QString> m_errorText;
    bool m_loading = false;
    // Only the latest request's answer is shown: chips stay live while a
    // load runs, and answers may come back in any order.
    quint64 m_generation = 0;
    OfficeChoiceChips *m_chips = nullptr;
    QStackedWidget *m_stack = nullptr;
    OfficeLoadError *m_error = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_opening = nullptr;
    QLabel *m_closing = nullptr;
    QLabel *m_empty = nullptr;
    OfficeTableRows *m_rows = nullptr;
    OfficeListPanel *m_list = nullptr;
};

} // namespace velk::office
