#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_report_scaffold.h"
#include "kit/screen_namespaces.h"
#include "office/sales_forecast.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace velk::kit {
class OfficeBarChart;
class OfficeListPanel;
class OfficeLoadError;
class OfficeTableRows;
} // namespace velk::kit

namespace velk::office {

// What the service expects the location to sell on the coming seven days:
// revenue per day in a chart, the expected checks per hour of a chosen day
// for staffing the shift, and the days in a table with their totals. The
// day chosen (a bar or a row) survives a reload. Online only.
class SalesForecastScreen : public OfficeReportScaffold
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "reports.view";

    SalesForecastScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    QCoro::Task<> load();
    // Shows that day's hours; nothing is asked.
    void select(int index);

    // "error", "loading" or "forecast".
    QString showing() const;
    const std::optional<SalesForecast> &forecast() const { return m_forecast; }
    bool isBusy() const { return m_busy; }
    int selectedIndex() const;
    OfficeLoadError *loadError() const { return m_error; }
    OfficeBarChart *dayChart() const { return m_dayChart; }
    OfficeBarChart *hourChart() const { return m_hourChart; }
    OfficeTableRows *tableRows() const { return m_rows; }
    OfficeListPanel *table() const { return m_table; }
    QWidget *content() const { return m_content; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void build();
    QString money(double minor) const;
    void logBarPlaces();

    ServiceClient m_api;
    RosterUser m_user;
    std::optional<SalesForecast> m_forecast;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    bool m_loadedOnce = false;
    std::optional<QString> m_selected; // the day key chosen; none: today
    quint64 m_generation = 0;
    QString m_builtClass;
    QString m_loggedBars;
    QStackedWidget *m_stack = nullptr;
    OfficeLoadError *m_error = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_content = nullptr;
    OfficeBarChart *m_dayChart = nullptr;
    OfficeBarChart *m_hourChart = nullptr;
    OfficeTableRows *m_rows = nullptr;
    OfficeListPanel *m_table = nullptr;
};

} // namespace velk::office
