/*
 * Turns the stock section of a report document into a flat list of report items. build picks four
 * arrays out of that section, puts a row of three totals first and then passes the same item list
 * to one helper per block, so the order of those calls is the order on the page. The purchase,
 * write-off and ledger helpers add nothing for an empty array, not even a heading, while each
 * stocktake brings a heading of its own. Quantities in the stocktake and ledger lines go through
 * StockTab::quantity, so both blocks word their units alike.
 */
#include "office/reports/stock_tab.h"

#include "core/numbers/format.h"
#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

using core::Json;

// A sum of amounts in minor units; an amount that is not a number adds 0.
qint64 stockSum(const Json &rows, const char *key)
{
    qint64 sum = 0;
    for (const Json &row : rows) {
        const Json &amount = reportField(row, key);
        // Integers are added exactly as qint64. Other values pass through a double and are rounded
        // row by row, so 1250.6 adds 1251; the clamp keeps the rounded value inside what qint64
        // can hold.
        if (amount.is_number_integer())
            sum += amount.get<qint64>();
        else
            sum += std::llround(std::clamp(reportNumber(amount), -9.0e15, 9.0e15));
    }
    return sum;
}

// Fills the "n" placeholder of a counting phrase; the caller picks the phrase, invoices for a
// supplier and times for a write-off reason.
QString stockCountText(const QString &text, const Json &number)
{
    return i18n::fmt(text, {{QStringLiteral("n"), reportCount(number)}});
}

void stockPurchases(QList<ReportItem> &items, const Json &purchases, const ReportContext &c)
{
    if (purchases.empty())
        return;
    items.append(reportSection(c.texts->purchasesBySupplier));
    for (const Json &entry : purchases)
        items.append(reportRow(reportText(reportField(entry, "supplier")),
                               reportMoney(reportField(entry, "amount"), c),
                               stockCountText(c.texts->nInvoices, reportField(entry, "documents"))));
}

void stockWriteoffs(QList<ReportItem> &items, const Json &writeoffs, const ReportContext &c)
{
    if (writeoffs.empty())
        return;
    items.append(reportSection(c.texts->writeoffsByReason));
    for (const Json &entry : writeoffs)
        items.append(reportRow(reportText(reportField(entry, "reason")),
                               reportMoney(reportField(entry, "cost"), c),
                               stockCountText(c.texts->nTimes, reportField(entry, "count")), kReportRed));
}

void stockTakes(QList<ReportItem> &items, const Json &inventories, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    // No check for an empty array is needed here: the heading is made inside the loop, so no
    // stocktakes means no items.
    for (const Json &count : inventories) {
        items.append(reportSection(
            i18n::fmt(t.stocktakeHeading, {{QStringLiteral("date"), reportTime(reportField(count, "at"), c)},
                                           {QStringLiteral("by"), reportText(reportField(count, "by"))}})));
        // The shortage is read as a signed amount, and only a value below 0 turns the row red. The
        // plus before the surplus is fixed text, not derived from the number.
        const Json &shortage = reportField(count, "shortage");
        items.append(reportRow(
            t.shortageSurplus,
            reportMoney(shortage, c) + QStringLiteral(" / +") + reportMoney(reportField(count, "surplus"), c),
            std::nullopt, reportNumber(shortage) < 0 ? std::optional(kReportRed) : std::nullopt));
        for (const Json &line : reportArray(reportField(count, "lines"))) {
            const QString unit = reportText(reportField(line, "unit"));
            const Json &diff = reportField(line, "diff");
            // The number brings its own minus, so only the plus of a gain is added by hand: a diff
            // of 2 reads "+2", one of -2 reads "-2". A line whose count matches the book has no
            // sign and is green.
            const double difference = reportNumber(diff);
            const QString sub =
                i18n::fmt(t.bookVsCounted, {{QStringLiteral("expected"),
                                             StockTab::quantity(reportField(line, "expected"), unit, c)},
                                            {QStringLiteral("counted"),
                                             StockTab::quantity(reportField(line, "counted"), unit, c)}}) +
                kReportDot + reportMoney(reportField(line, "value"), c);
            items.append(reportRow(reportText(reportField(line, "name")),
                                   (difference > 0 ? QStringLiteral("+") : QString()) +
                                       StockTab::quantity(diff, unit, c),
                                   sub, difference < 0 ? kReportRed : kReportGreen));
        }
    }
}

// Ties a movement's key in a ledger entry to the phrase that words it. The phrase is a pointer to
// a member, resolved against the context's texts when a row is built, so the table itself holds no
// translated string and serves whichever language is in use.
struct LedgerPart
{
    const char *key;
    QString i18n::ReportsL::*text;
};

// The movements after the opening, in the order the sub line names them.
const LedgerPart kLedgerParts[] = {
    {"supply", &i18n::ReportsL::receivedQ},   {"production", &i18n::ReportsL::producedQ},
    {"sales", &i18n::ReportsL::salesQ},       {"returns", &i18n::ReportsL::returnedQ},
    {"consumed", &i18n::ReportsL::consumedQ}, {"writeoff", &i18n::ReportsL::writtenOffQ},
    {"adjust", &i18n::ReportsL::stocktakeQ},  {"other", &i18n::ReportsL::otherQ},
};

void stockLedger(QList<ReportItem> &items, const Json &ledger, const ReportContext &c)
{
    if (ledger.empty())
        return;
    const i18n::ReportsL &t = *c.texts;
    items.append(reportSection(t.movementForPeriod));
    for (const Json &entry : ledger) {
        const QString unit = reportText(reportField(entry, "unit"));
        const QString name = reportText(reportField(entry, "name"));
        const Json &closing = reportField(entry, "closing");
        // The opening quantity starts the sub line even when it is 0. The movements below join it
        // only when they are not 0: an opening of 5 with a supply of 3 and no other movement gives
        // two parts.
        QStringList sub{i18n::fmt(
            t.openingQ, {{QStringLiteral("q"), StockTab::quantity(reportField(entry, "opening"), unit, c)}})};
        for (const LedgerPart &part : kLedgerParts) {
            const Json &moved = reportField(entry, part.key);
            if (reportNumber(moved) != 0)
                sub.append(
                    i18n::fmt(t.*part.text, {{QStringLiteral("q"), StockTab::quantity(moved, unit, c)}}));
        }
        // Stays an empty function unless the entry has a text id and the context has a handler.
        // The lambda holds copies of the handler, the id and the name, because a tap comes after
        // this loop is over and must not depend on its references.
        std::function<void()> onTap;
        const Json &id = reportField(entry, "id");
        if (id.is_string() && c.onStockItem)
            onTap = [open = c.onStockItem, itemId = reportText(id), name] { open(itemId, name); };
        items.append(reportRow(name,
                               StockTab::quantity(closing, unit, c) + kReportDot +
                                   reportMoney(reportField(entry, "closingValue"), c),
                               sub.join(kReportDot),
                               reportNumber(closing) < 0 ? std::optional(kReportRed) : std::nullopt,
                               std::move(onTap)));
    }
}

} // namespace

// Starts from the unit as sent and replaces it only on an exact match, so "kg" or "G" passes
// through unchanged.
QString StockTab::quantity(const Json &quantity, const QString &unit, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    QString word = unit;
    if (unit == u"g")
        word = t.unitG;
    else if (unit == u"ml")
        word = t.unitMl;
    else if (unit == u"pcs")
        word = t.unitPcs;
    return core::formatQty(reportNumber(quantity)) + u' ' + word;
}

ReportTab StockTab::build(const Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    // Without this block there are no rows to sum, so the tab returns early instead of showing
    // three zero totals.
    const Json *ext = reportExt(document);
    if (!ext)
        return reportNoExt();
    const Json &stock = reportField(*ext, "stock");
    const Json &ledger = reportArray(reportField(stock, "ledger"));
    const Json &purchases = reportArray(reportField(stock, "purchases"));
    const Json &writeoffs = reportArray(reportField(stock, "writeoffs"));
    const Json &inventories = reportArray(reportField(stock, "inventories"));
    // The totals are summed here from the same rows that are listed below, not read from the
    // document: purchases of 1000 and 250 give 1250. Each sum is wrapped in a Json because
    // reportMoney is given a Json value here, as it is for the rows.
    QList<ReportItem> items{
        reportStats({{t.stockOnHand, reportMoney(Json(stockSum(ledger, "closingValue")), c)},
                     {t.purchased, reportMoney(Json(stockSum(purchases, "amount")), c)},
                     {t.writtenOff, reportMoney(Json(stockSum(writeoffs, "cost")), c)}})};
    stockPurchases(items, purchases, c);
    stockWriteoffs(items, writeoffs, c);
    stockTakes(items, inventories, c);
    stockLedger(items, ledger, c);
    return reportList(std::move(items));
}

} // namespace velk::office
