/*
 * Maps a tab index to its title and its builder through one table, so the titles and both build()
 * overloads share the same order. Each build() checks the index, finds the row and hands the
 * document to its builder; the packed form first opens just the parts the row names.
 */
#include "office/reports/report_tabs.h"

#include "i18n/reports_l.h"
#include "office/reports/abc_tab.h"
#include "office/reports/cash_book_tab.h"
#include "office/reports/cash_collection_tab.h"
#include "office/reports/categories_tab.h"
#include "office/reports/delivery_tab.h"
#include "office/reports/discounts_tab.h"
#include "office/reports/kitchen_tab.h"
#include "office/reports/losses_tab.h"
#include "office/reports/pnl_tab.h"
#include "office/reports/products_tab.h"
#include "office/reports/report_document.h"
#include "office/reports/report_kit.h"
#include "office/reports/sales_tab.h"
#include "office/reports/shifts_tab.h"
#include "office/reports/stock_tab.h"
#include "office/reports/timesheet_tab.h"
#include "office/reports/trends_tab.h"

namespace velk::office {

namespace {

// One tab, with exactly one of `build` and `take` set. A `build` builder borrows the document for
// the call, so whatever its rows need later they must copy, as ShiftsTab does with the shift its
// tap hands on.
struct TabRow
{
    QString i18n::ReportsL::*title;
    ReportTab (*build)(const core::Json &document, const ReportContext &context);
    // What of the document the builder reads; nothing else is opened for it.
    ReportDocument::Parts parts;
    // Instead of `build`: a builder that takes the parts it reads, to keep
    // what its rows, made as they are shown, read of them.
    ReportTab (*take)(core::Json document, const ReportContext &context) = nullptr;
};

// The position in the table is the tab index. A sixteenth row would not compile, but a missing one
// would, leaving null pointers at the end. In `parts` the first list names keys of the document
// itself and the second those of its extended part: the sales tab reads `sales` from the one,
// `overview` and `employees` from the other. A builder that starts reading another key needs it
// listed here too.
const TabRow kTabs[ReportTabs::kCount] = {
    {&i18n::ReportsL::tabSales, &SalesTab::build, {{"sales"}, {"overview", "employees"}}},
    {&i18n::ReportsL::tabDynamics, &TrendsTab::build, {{}, {"byDay", "byHour", "byWeekday"}}},
    {&i18n::ReportsL::tabCategories, &CategoriesTab::build, {{}, {"categories"}}},
    {&i18n::ReportsL::tabProducts, &ProductsTab::build, {{"products"}, {}}},
    {&i18n::ReportsL::tabAbc, &AbcTab::build, {{"products"}, {}}},
    {&i18n::ReportsL::tabDiscounts, nullptr, {{}, {"discounts"}}, &DiscountsTab::build},
    {&i18n::ReportsL::tabLosses, &LossesTab::build, {{}, {"losses"}}},
    {&i18n::ReportsL::tabStock, &StockTab::build, {{}, {"stock"}}},
    {&i18n::ReportsL::tabKitchen, &KitchenTab::build, {{}, {"kitchen"}}},
    {&i18n::ReportsL::tabDelivery, &DeliveryTab::build, {{}, {"delivery"}}},
    {&i18n::ReportsL::tabPnl, &PnlTab::build, {{"pnl"}, {}}},
    {&i18n::ReportsL::tabShifts, &ShiftsTab::build, {{"shifts", "closedDays"}, {}}},
    {&i18n::ReportsL::tabCashCollection, &CashCollectionTab::build, {{"cashCollection"}, {}}},
    {&i18n::ReportsL::tabCashBook, nullptr, {{"cashBook"}, {}}, &CashBookTab::build},
    {&i18n::ReportsL::tabTimesheet, &TimesheetTab::build, {{"timesheet"}, {}}},
};

} // namespace

QStringList ReportTabs::titles(const i18n::ReportsL &t)
{
    QStringList out;
    for (const TabRow &row : kTabs)
        out.append(t.*row.title);
    return out;
}

QString ReportTabs::title(int index, const i18n::ReportsL &t)
{
    return index >= 0 && index < kCount ? t.*kTabs[index].title : QString();
}

ReportTab ReportTabs::build(int index, const core::Json &document, const ReportContext &context)
{
    if (index < 0 || index >= kCount)
        return reportList({});
    // For discounts and the cash book `build` is null, so this test has to come before the call
    // below.
    if (kTabs[index].take)
        return kTabs[index].take(document, context);
    return kTabs[index].build(document, context);
}

ReportTab ReportTabs::build(int index, const ReportDocument &document, const ReportContext &context)
{
    if (index < 0 || index >= kCount)
        return reportList({});
    if (kTabs[index].take)
        return kTabs[index].take(document.tree(kTabs[index].parts), context);
    return kTabs[index].build(document.tree(kTabs[index].parts), context);
}

} // namespace velk::office
