#include "office/reports/report_tabs.h"

#include "i18n/reports_l.h"
#include "office/reports/abc_tab.h"
#include "office/reports/cash_book_tab.h"
#include "office/reports/cash_collection_tab.h"
#include "office/reports/categories_tab.h"
#include "office/reports/discounts_tab.h"
#include "office/reports/losses_tab.h"
#include "office/reports/products_tab.h"
#include "office/reports/report_kit.h"
#include "office/reports/sales_tab.h"
#include "office/reports/shifts_tab.h"
#include "office/reports/trends_tab.h"

namespace velk::office {

namespace {

// A tab whose part of the document is not laid out yet.
ReportTab notBuilt(const core::Json &, const ReportContext &)
{
    return reportList({});
}

struct TabRow
{
    QString i18n::ReportsL::*title;
    ReportTab (*build)(const core::Json &document, const ReportContext &context);
};

const TabRow kTabs[ReportTabs::kCount] = {
    {&i18n::ReportsL::tabSales, &SalesTab::build},
    {&i18n::ReportsL::tabDynamics, &TrendsTab::build},
    {&i18n::ReportsL::tabCategories, &CategoriesTab::build},
    {&i18n::ReportsL::tabProducts, &ProductsTab::build},
    {&i18n::ReportsL::tabAbc, &AbcTab::build},
    {&i18n::ReportsL::tabDiscounts, &DiscountsTab::build},
    {&i18n::ReportsL::tabLosses, &LossesTab::build},
    {&i18n::ReportsL::tabStock, notBuilt},
    {&i18n::ReportsL::tabKitchen, notBuilt},
    {&i18n::ReportsL::tabDelivery, notBuilt},
    {&i18n::ReportsL::tabPnl, notBuilt},
    {&i18n::ReportsL::tabShifts, &ShiftsTab::build},
    {&i18n::ReportsL::tabCashCollection, &CashCollectionTab::build},
    {&i18n::ReportsL::tabCashBook, &CashBookTab::build},
    {&i18n::ReportsL::tabTimesheet, notBuilt},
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
    return kTabs[index].build(document, context);
}

} // namespace velk::office
