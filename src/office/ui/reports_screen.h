#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/report_requests.h"
#include "kit/office/office_report_scaffold.h"
#include "kit/screen_namespaces.h"
#include "office/reports/report_context.h"
#include "office/reports/report_document.h"
#include "office/reports/report_period_choice.h"
#include "office/reports/report_tab.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QStackedWidget;
class QTabBar;

namespace velk::kit {
class BarButton;
class OfficeChoiceChips;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class ReportTabView;

// The location's reports of a chosen period: one report document from the
// service, laid out in fifteen tabs (ReportTabs), a tab printed as a PDF
// made here, and the service's spreadsheet of the period saved to a file.
// Only the latest load's answer is applied; the document is kept while a
// reload runs (dimmed) and after a failed one (under the failure).
class ReportsScreen : public OfficeReportScaffold
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "reports.view";

    ReportsScreen(ServiceClient api, RosterUser user, int initialTab = 0, QWidget *parent = nullptr);

    // Tests the permission, then asks for the document of the period.
    QCoro::Task<> load();
    // A chip's tap: the custom chip asks for the range first.
    QCoro::Task<> choose(ReportPeriod period);
    // The custom period of the picked days, as the picker hands them over.
    QCoro::Task<> chooseDays(ReportDays days);
    QCoro::Task<> print(int tabIndex);
    // A closed shift's row tapped: the chooser of what is left to do with it
    // (accept with a recount, close its business day), then the chosen
    // action sent; a success reloads the same period and waits for it, a
    // failure shows its text and changes nothing.
    QCoro::Task<> shiftActions(Json shift);
    QCoro::Task<> excel();
    // A stock item of the stock tab's ledger tapped: its movement history
    // over the period chosen now (all time: the history's own default).
    QCoro::Task<> openStockItem(QString id, QString name);

    const ReportPeriodChoice &period() const { return m_period; }
    // The latest document, packed; none before the first.
    const std::shared_ptr<const ReportDocument> &document() const { return m_document; }
    const std::optional<QString> &error() const { return m_error; }
    bool isLoading() const { return m_loading; }
    bool isExporting() const { return m_exporting; }
    // "loading", "error" or "tabs".
    QString showing() const;
    QTabBar *tabBar() const { return m_tabs; }
    OfficeChoiceChips *chips() const { return m_chips; }
    ReportTabView *tabView() const { return m_view; }
    // The tab laid out last, as the view shows it.
    const ReportTab &shownTab() const { return m_shown; }
    OfficeLoadError *errorPanel() const { return m_errorPanel; }
    BarButton *printButton() const { return m_print; }
    BarButton *excelButton() const { return m_excel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Parts
    {
        QWidget *body = nullptr;
        BarButton *print = nullptr;
        BarButton *excel = nullptr;
    };
    static Parts makeParts();
    ReportsScreen(ServiceClient api, RosterUser user, int initialTab, Parts parts, QWidget *parent);

    ReportContext context() const;
    void refresh();
    // Lays the chosen tab out of the document again.
    void showTab();
    void retranslate();
    void relabelChips();

    ReportRequests m_api;
    RosterUser m_user;
    ReportPeriodChoice m_period;
    std::shared_ptr<const ReportDocument> m_document;
    std::optional<QString> m_error;
    ReportTab m_shown;
    bool m_loading = false;
    bool m_exporting = false;
    bool m_started = false;
    quint64 m_generation = 0;

    QTabBar *m_tabs = nullptr;
    OfficeChoiceChips *m_chips = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_errorPlace = nullptr;
    OfficeLoadError *m_errorPanel = nullptr;
    ReportTabView *m_view = nullptr;
    BarButton *m_print = nullptr;
    BarButton *m_excel = nullptr;
};

} // namespace velk::office
