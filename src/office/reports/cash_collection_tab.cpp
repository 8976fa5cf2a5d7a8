/*
 * Makes one row per location, in the document's order. Two fields are read independently: shiftId
 * decides whether there is a second line with the opening time and cashier, and cashInDrawer
 * whether the value is money or the phrase for a closed shift.
 */
#include "office/reports/cash_collection_tab.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

namespace velk::office {

ReportTab CashCollectionTab::build(const core::Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    QList<ReportItem> items;
    for (const core::Json &location : reportArray(reportField(document, "cashCollection"))) {
        const core::Json &name = reportField(location, "locationName");
        const core::Json &cash = reportField(location, "cashInDrawer");
        // Stays unset without a shift, which is not the same as an empty second line.
        std::optional<QString> sub;
        if (!reportField(location, "shiftId").is_null()) {
            const core::Json &cashier = reportField(location, "cashierName");
            // The cashier's part brings its own separator, so a null cashier leaves none hanging.
            sub = i18n::fmt(t.drawerNowNote,
                            {{QStringLiteral("since"), reportTime(reportField(location, "openedAt"), c)},
                             {QStringLiteral("cashier"),
                              cashier.is_null() ? QString() : kReportDot + reportText(cashier)}});
        }
        items.append(reportRow(
            name.is_string() ? reportText(name) : core::json::toText(name),
            cash.is_null() ? reportPhrase(t.drawerShiftClosed, c.language) : reportMoney(cash, c), sub));
    }
    return reportList(std::move(items));
}

} // namespace velk::office
