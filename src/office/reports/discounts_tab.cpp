#include "office/reports/discounts_tab.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

namespace velk::office {

namespace {

// A check discounted by this many percent or more is red.
constexpr double kHeavyDiscount = 20;

} // namespace

ReportTab DiscountsTab::build(const core::Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const core::Json *ext = reportExt(document);
    if (!ext)
        return reportNoExt();
    const core::Json &discounts = reportField(*ext, "discounts");
    // Read where they stand: a year holds tens of thousands of checks.
    const core::Json &checks = reportArray(reportField(discounts, "checks"));
    if (checks.empty())
        return reportList({});
    QList<ReportItem> items{reportStats({{t.discountTotal, reportMoney(reportField(discounts, "total"), c)},
                                         {t.discountedChecksCount, QString::number(qint64(checks.size()))}})};
    items.append(reportSection(t.whoGaveDiscounts));
    for (const core::Json &employee : reportListOf(reportField(discounts, "byEmployee")))
        items.append(reportRow(reportText(reportField(employee, "name")),
                               reportMoney(reportField(employee, "discounts"), c)));
    items.append(reportSection(t.discountedChecks));
    for (const core::Json &check : checks) {
        const core::Json &percent = reportField(check, "percent");
        const bool heavy = percent.is_number() && reportNumber(percent) >= kHeavyDiscount;
        items.append(reportRow(
            i18n::fmt(t.checkNo, {{QStringLiteral("n"), core::json::toText(reportField(check, "number"))}}) +
                kReportDot + reportText(reportField(check, "employee")),
            QStringLiteral("\u2212") + reportMoney(reportField(check, "discount"), c),
            reportTime(reportField(check, "at"), c) + kReportDot +
                i18n::fmt(t.subtotalOf,
                          {{QStringLiteral("amount"), reportMoneyIn(reportField(check, "subtotal"), c)}}) +
                kReportDot + reportFigures(reportCount(percent) + u'%', c.language),
            heavy ? std::optional<QRgb>(kReportRed) : std::nullopt));
    }
    return reportList(std::move(items));
}

} // namespace velk::office
