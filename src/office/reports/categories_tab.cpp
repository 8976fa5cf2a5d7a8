/*
 * Turns each category into an expandable row whose children are its products' rows. The data sits
 * in the document's extension part; without that part the tab returns its own page instead of a
 * list. Category and product rows share one food cost limit and one rule for leaving a missing
 * food cost out.
 */
#include "office/reports/categories_tab.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

namespace velk::office {

namespace {

using core::Json;

// A food cost above this share of revenue, in percent, is red; exactly 45
// is not.
constexpr double kHighFoodCost = 45;

// The type is tested first, so a food cost that is not a number never counts as high.
bool high(const Json &foodCost)
{
    return foodCost.is_number() && reportNumber(foodCost) > kHighFoodCost;
}

// The service always sends a food cost; one it left out is not shown rather
// than shown as 0.
void appendFoodCost(QStringList &parts, const Json &foodCost, const ReportContext &c)
{
    if (foodCost.is_number())
        parts.append(reportPercentText(c.texts->foodCostOf, foodCost, c));
}

// The second line gives the quantity sold, the cost and, if there is one, the food cost. An
// ordinary product passes no colour at all.
ReportItem productRow(const Json &product, const ReportContext &c)
{
    const Json &foodCost = reportField(product, "foodCost");
    QStringList parts{reportSoldQty(product, c),
                      i18n::fmt(c.texts->costOf, {{QStringLiteral("amount"),
                                                   reportMoneyIn(reportField(product, "cost"), c)}})};
    appendFoodCost(parts, foodCost, c);
    return reportRow(reportText(reportField(product, "name")),
                     reportMoney(reportField(product, "revenue"), c), parts.join(kReportDot),
                     high(foodCost) ? std::optional<QRgb>(kReportRed) : std::nullopt);
}

} // namespace

ReportTab CategoriesTab::build(const Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const Json *ext = reportExt(document);
    if (!ext)
        return reportNoExt();
    const QList<Json> categories = reportListOf(reportField(*ext, "categories"));
    QList<ReportItem> items;
    // The note explains the rows, so without categories it is left out too and the list is empty.
    if (!categories.isEmpty())
        items.append(reportNote(t.categoriesNote));
    for (const Json &category : categories) {
        const Json &foodCost = reportField(category, "foodCost");
        QStringList parts{
            reportPercentText(t.revenueShareOf, reportField(category, "share"), c),
            i18n::fmt(t.nPieces, {{QStringLiteral("n"), reportCount(reportField(category, "quantity"))}})};
        appendFoodCost(parts, foodCost, c);
        parts.append(i18n::fmt(
            t.marginOf, {{QStringLiteral("amount"), reportMoneyIn(reportField(category, "margin"), c)}}));
        // Made together with the category, whether or not it is open, since the printout needs
        // them as well.
        QList<ReportItem> products;
        for (const Json &product : reportListOf(reportField(category, "products")))
            products.append(productRow(product, c));
        ReportLine header;
        header.label = reportText(reportField(category, "name"));
        header.value = reportMoney(reportField(category, "revenue"), c);
        header.sub = parts.join(kReportDot);
        // Unlike a product's row, a category names a colour in both cases: at 46 % it is red, at
        // 45 % grey.
        items.append(reportExpandable(std::move(header), high(foodCost) ? kReportRed : kReportGrey,
                                      std::move(products)));
    }
    return reportList(std::move(items));
}

} // namespace velk::office
