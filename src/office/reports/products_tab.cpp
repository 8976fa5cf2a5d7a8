/*
 * Makes one row for each entry of the document's "products" list, in the order the loop meets
 * them, with no sorting or totals.
 */
#include "office/reports/products_tab.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

namespace velk::office {

ReportTab ProductsTab::build(const core::Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    QList<ReportItem> items;
    for (const core::Json &product : reportListOf(reportField(document, "products"))) {
        // The parts are gathered before joining, so the separator stands only between those
        // present.
        QStringList parts{reportSoldQty(product, c),
                          i18n::fmt(t.costOf, {{QStringLiteral("amount"),
                                                reportMoneyIn(reportField(product, "cost"), c)}})};
        const core::Json &percent = reportField(product, "marginPercent");
        // Only null drops the margin: 0 is still shown, as a third part after quantity and cost.
        if (!percent.is_null())
            parts.append(reportPercentText(t.marginPercentOf, percent, c));
        items.append(reportRow(reportText(reportField(product, "name")),
                               reportMoney(reportField(product, "revenue"), c), parts.join(kReportDot)));
    }
    return reportList(std::move(items));
}

} // namespace velk::office
