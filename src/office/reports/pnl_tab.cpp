/*
 * Lays out the "pnl" object of the report document as a list: three tiles first, then one row for
 * each step from revenue to net profit. build() looks the figures up by name and passes them to
 * the shared formatting helpers, so a tile and its row show the same text.
 */
#include "office/reports/pnl_tab.h"

#include "i18n/reports_l.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

namespace velk::office {

using core::Json;

std::optional<QString> PnlTab::marginSub(const Json &percent, const ReportContext &c)
{
    // An empty result leaves the gross profit row without its margin text.
    if (!reportPresent(percent))
        return std::nullopt;
    return reportPercentText(c.texts->marginPercentOf, percent, c);
}

ReportTab PnlTab::build(const Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const Json &pnl = reportField(document, "pnl");
    const Json &revenue = reportField(pnl, "revenue");
    const Json &gross = reportField(pnl, "grossProfit");
    const Json &net = reportField(pnl, "netProfit");
    // The minus is put before the already formatted text, so costs of 500 read as a deduction.
    QList<ReportItem> items{
        reportStats({{t.revenueLabel, reportMoney(revenue, c)},
                     {t.pnlGrossProfit, reportMoney(gross, c)},
                     {t.pnlNetProfit, reportMoney(net, c)}}),
        reportSection(t.pnlBreakdown),
        reportRow(t.revenueLabel, reportMoney(revenue, c)),
        reportRow(t.pnlCogs, kReportMinus + reportMoney(reportField(pnl, "cogs"), c)),
        reportRow(t.pnlGrossProfit, reportMoney(gross, c),
                  marginSub(reportField(pnl, "grossMarginPercent"), c)),
        reportRow(t.pnlExpenses, kReportMinus + reportMoney(reportField(pnl, "expenses"), c))};
    const Json &serviceCharge = reportField(pnl, "serviceCharge");
    // A charge of 0 adds no row, while 120 adds one led by a plus, just above the net profit.
    if (reportNumber(serviceCharge) > 0)
        items.append(reportRow(t.pnlServiceCharge, QStringLiteral("+") + reportMoney(serviceCharge, c)));
    // A net profit the service left out (null) counts as 0: a profit.
    items.append(reportRow(t.pnlNetProfit, reportMoney(net, c), std::nullopt,
                           reportNumber(net) < 0 ? kReportRed : kReportGreen));
    return reportList(std::move(items));
}

} // namespace velk::office
