/*
 * Shows the discount total, the employees who gave discounts and the discounted checks. The first
 * two are built at once, while the checks' rows are left to a callback that calls checkRow() with
 * the row's index. For that the document is moved into shared ownership first, and everything
 * after reads it from there.
 */
#include "office/reports/discounts_tab.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

#include <memory>
#include <utility>

namespace velk::office {

namespace {

// A check discounted by this many percent or more is red.
constexpr double kHeavyDiscount = 20;

// The title names the check and the employee; the second line has the time, the subtotal before
// the percentage, and the percentage.
ReportItem checkRow(const core::Json &check, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const core::Json &percent = reportField(check, "percent");
    // 20 itself is red and 19.9 is not; a percent that is not a number never is.
    const bool heavy = percent.is_number() && reportNumber(percent) >= kHeavyDiscount;
    return reportRow(
        i18n::fmt(t.checkNo, {{QStringLiteral("n"), core::json::toText(reportField(check, "number"))}}) +
            kReportDot + reportText(reportField(check, "employee")),
        QStringLiteral("\u2212") + reportMoney(reportField(check, "discount"), c),
        reportTime(reportField(check, "at"), c) + kReportDot +
            i18n::fmt(t.subtotalOf,
                      {{QStringLiteral("amount"), reportMoneyIn(reportField(check, "subtotal"), c)}}) +
            kReportDot + reportFigures(reportCount(percent) + u'%', c.language),
        heavy ? std::optional<QRgb>(kReportRed) : std::nullopt);
}

} // namespace

ReportTab DiscountsTab::build(core::Json document, const ReportContext &c)
{
    // The checks' rows are made as they are shown, after this returns: they
    // read the document they share.
    const auto held = std::make_shared<const core::Json>(std::move(document));
    const i18n::ReportsL &t = *c.texts;
    // Has to read from held: document has been moved from by now.
    const core::Json *ext = reportExt(*held);
    if (!ext)
        return reportNoExt();
    const core::Json &discounts = reportField(*ext, "discounts");
    // Read where they stand: a year holds tens of thousands of checks.
    const core::Json &checks = reportArray(reportField(discounts, "checks"));
    if (checks.empty())
        return reportList({});
    // The count is the length of the checks list, while the money is the document's own total and
    // is not summed here.
    QList<ReportItem> items{reportStats({{t.discountTotal, reportMoney(reportField(discounts, "total"), c)},
                                         {t.discountedChecksCount, QString::number(qint64(checks.size()))}})};
    items.append(reportSection(t.whoGaveDiscounts));
    for (const core::Json &employee : reportArray(reportField(discounts, "byEmployee")))
        items.append(reportRow(reportText(reportField(employee, "name")),
                               reportMoney(reportField(employee, "discounts"), c)));
    items.append(reportSection(t.discountedChecks));
    // checks points into the document that held owns, so the callback must keep held even though
    // its body does not use it. The context is copied because c is the caller's.
    items.append(reportRows(int(checks.size()),
                            [held, checks = &checks, context = std::make_shared<const ReportContext>(c)](
                                int row) { return checkRow((*checks)[size_t(row)], *context); }));
    return reportList(std::move(items));
}

} // namespace velk::office
