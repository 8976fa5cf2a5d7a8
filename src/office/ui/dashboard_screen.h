#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/report_requests.h"
#include "kit/office/office_period_report.h"
#include "kit/screen_namespaces.h"
#include "office/office_rules.h"

#include <QAbstractButton>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace velk::kit {
class BarButton;
class OfficeBarChart;
class OfficeListPanel;
} // namespace velk::kit

namespace velk::office {

class DashboardReport;

// A one-page summary of the location for a period: five figures against
// the period before, sales by hour or by day, payment methods and categories
// as shares, the top products, sales by employee and the items running low,
// with ways on to the full reports and the stock balances. The service
// computes the figures; the page works out the peak, the averages and the
// product shares. Laid out for a phone, a tablet or a desktop by the width.
class DashboardScreen : public OfficePeriodReport
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "reports.view";

    DashboardScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    // "today" (at first), "yesterday", "week" or "month".
    const QString &period() const { return m_period; }
    QCoro::Task<> choose(QVariant period) override;

    OfficeSize sizeClass() const { return m_size; }
    QWidget *tiles() const { return m_tiles; }
    OfficeBarChart *chart() const { return m_chart; }
    QString chartTitle() const { return m_chartTitle; }
    OfficeListPanel *productsPanel() const { return m_products; }
    OfficeListPanel *employeesPanel() const { return m_employees; }
    QWidget *lowStockCard() const { return m_lowStock; }
    QString lowStockTitle() const { return m_lowStockTitle; }
    // None without stock.manage.
    QAbstractButton *allStockButton() const { return m_allStock; }
    // None without the right to read reports.
    BarButton *allReportsButton() const { return m_allReports; }

protected:
    bool allowed() const override;
    QString noAccessText() const override;
    QString offlineText() const override;
    QCoro::Task<Json> request() override;
    QList<OfficeOption> periodOptions() const override;
    QVariant chosenPeriod() const override;
    void layOut(int width) override;
    void widthChanged(int width) override;

private:
    struct Parts
    {
        BarButton *allReports = nullptr;
    };
    static Parts makeParts(const RosterUser &user);
    DashboardScreen(ServiceClient api, RosterUser user, Parts parts, QWidget *parent);

    void retranslate();
    QWidget *lowStockList(const DashboardReport &report);
    void openReports();
    void openStock();

    ReportRequests m_api;
    RosterUser m_user;
    QString m_period = QStringLiteral("today");
    OfficeSize m_size = OfficeSize::Desktop;
    bool m_laid = false;

    QVBoxLayout *m_column = nullptr;
    QWidget *m_tiles = nullptr;
    OfficeBarChart *m_chart = nullptr;
    QString m_chartTitle;
    OfficeListPanel *m_products = nullptr;
    OfficeListPanel *m_employees = nullptr;
    QWidget *m_lowStock = nullptr;
    QString m_lowStockTitle;
    QAbstractButton *m_allStock = nullptr;
    BarButton *m_allReports = nullptr;
};

} // namespace velk::office
