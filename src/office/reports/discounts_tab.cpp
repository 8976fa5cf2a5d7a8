#include "office/reports/discounts_tab.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

#include <memory>
#include <utility>
#include <vector>

namespace velk::office {

namespace {

// A check discounted by this many percent or more is red.
constexpr double kHeavyDiscount = 20;

// What a check's row reads, taken out of the document as received: its
// rows are made long after the document's tree is gone.
struct Check
{
    core::Json number;
    core::Json employee;
    core::Json discount;
    core::Json at;
    core::Json subtotal;
    core::Json percent;
};

// The member `key` of `object` (its first, as reportField reads it) moved
// out; null when the object is none or lacks it.
core::Json take(core::Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? core::Json() : std::move(*found);
}

ReportItem checkRow(const Check &check, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const bool heavy = check.percent.is_number() && reportNumber(check.percent) >= kHeavyDiscount;
    return reportRow(
        i18n::fmt(t.checkNo, {{QStringLiteral("n"), core::json::toText(check.number)}}) + kReportDot +
            reportText(check.employee),
        QStringLiteral("\u2212") + reportMoney(check.discount, c),
        reportTime(check.at, c) + kReportDot +
            i18n::fmt(t.subtotalOf, {{QStringLiteral("amount"), reportMoneyIn(check.subtotal, c)}}) +
            kReportDot + reportFigures(reportCount(check.percent) + u'%', c.language),
        heavy ? std::optional<QRgb>(kReportRed) : std::nullopt);
}

} // namespace

ReportTab DiscountsTab::build(core::Json document, const ReportContext &c)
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
    for (const core::Json &employee : reportArray(reportField(discounts, "byEmployee")))
        items.append(reportRow(reportText(reportField(employee, "name")),
                               reportMoney(reportField(employee, "discounts"), c)));
    items.append(reportSection(t.discountedChecks));
    // The checks' rows are made as they are shown: they keep what they read,
    // moved out of the document, which is this call's own and goes with it.
    auto kept = std::make_shared<std::vector<Check>>();
    kept->reserve(checks.size());
    for (core::Json &check : const_cast<core::Json &>(checks))
        kept->push_back({take(check, "number"), take(check, "employee"), take(check, "discount"),
                         take(check, "at"), take(check, "subtotal"), take(check, "percent")});
    const int count = int(kept->size());
    items.append(reportRows(count, [kept = std::shared_ptr<const std::vector<Check>>(std::move(kept)),
                                    context = std::make_shared<const ReportContext>(c)](int row) {
        return checkRow((*kept)[size_t(row)], *context);
    }));
    return reportList(std::move(items));
}

} // namespace velk::office
