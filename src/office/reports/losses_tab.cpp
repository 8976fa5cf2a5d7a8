/*
 * Shows what was lost in the period as three lists: cancelled orders, deleted items and refunds.
 * build() reads the lists from the document's extension part, puts their counts into tiles and
 * hands each list to its own function, which appends a heading and the rows to the shared items.
 * The order of those calls is the order on the page.
 */
#include "office/reports/losses_tab.h"

#include "i18n/l.h"
#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"
#include "printing/payment_methods.h"

namespace velk::office {

namespace {

using core::Json;

// A missing reason is said in words, so a cancellation or deletion does not pass without one.
QString reasonOf(const Json &entry, const ReportContext &c)
{
    const Json &reason = reportField(entry, "reason");
    return reportPresent(reason) ? reportText(reason) : c.texts->noReason;
}

// Puts an order's or check's number into a text at its n, written as an identifier through toText,
// not as a quantity through reportCount.
QString numbered(const QString &text, const Json &number)
{
    return i18n::fmt(text, {{QStringLiteral("n"), core::json::toText(number)}});
}

// An empty list adds nothing, so no heading stands without rows; deletions() and refunds() keep
// the same rule.
void cancellations(QList<ReportItem> &items, const Json &entries, const ReportContext &c)
{
    if (entries.empty())
        return;
    items.append(reportSection(c.texts->cancelledOrders));
    for (const Json &entry : entries) {
        items.append(reportRow(numbered(c.texts->orderNo, reportField(entry, "number")) + kReportDot +
                                   reportText(reportField(entry, "by")),
                               reportMoney(reportField(entry, "total"), c),
                               reportTime(reportField(entry, "at"), c) + kReportDot + reasonOf(entry, c)));
    }
}

// The second line runs from the time through the order number, who deleted the item and the
// kitchen note to the reason. The number and the kitchen note are left out where they do not
// apply.
void deletions(QList<ReportItem> &items, const Json &entries, const ReportContext &c)
{
    if (entries.empty())
        return;
    items.append(reportSection(c.texts->deletedItems));
    for (const Json &entry : entries) {
        const QString product = reportText(reportField(entry, "product"));
        // A coffee deleted twice reads "Кофе ×2"; a weighed one "Сыр 1,250 кг".
        const QString label =
            reportField(entry, "weightUnit").is_string()
                ? product + u' ' + reportSoldQty(entry, c)
                : product + QStringLiteral(" \u00d7") + reportCount(reportField(entry, "quantity"));
        const Json &amount = reportField(entry, "amount");
        // Compared as a JSON value, so a missing or differently typed field simply counts as
        // false, with no conversion that could fail. True adds the note and turns the row red.
        const bool afterKitchen = reportField(entry, "afterKitchen") == Json(true);
        QStringList sub{reportTime(reportField(entry, "at"), c)};
        const Json &number = reportField(entry, "number");
        if (reportPresent(number))
            sub.append(numbered(c.texts->orderNoLower, number));
        sub.append(reportText(reportField(entry, "by")));
        if (afterKitchen)
            sub.append(c.texts->afterKitchenNote);
        sub.append(reasonOf(entry, c));
        items.append(reportRow(label, reportPresent(amount) ? reportMoney(amount, c) : QStringLiteral("-"),
                               sub.join(kReportDot),
                               afterKitchen ? std::optional<QRgb>(kReportRed) : std::nullopt));
    }
}

// A refund need not belong to a check: without a number the title says so in words. Amounts show
// behind a minus.
void refunds(QList<ReportItem> &items, const Json &entries, const ReportContext &c)
{
    if (entries.empty())
        return;
    // The payment methods' names come from the general texts, not from the report's own.
    const i18n::L &l = i18n::l(c.language);
    items.append(reportSection(c.texts->refundsLabel));
    for (const Json &entry : entries) {
        const Json &number = reportField(entry, "number");
        QString sub = reportTime(reportField(entry, "at"), c) + kReportDot +
                      printing::paymentMethodLabel(l, reportText(reportField(entry, "method")), c.menu.get());
        // Unlike in the other two lists, a refund without a reason says nothing about it.
        if (reportPresent(reportField(entry, "reason")))
            sub += kReportDot + reportText(reportField(entry, "reason"));
        items.append(
            reportRow((reportPresent(number) ? numbered(c.texts->checkNo, number) : c.texts->noCheck) +
                          kReportDot + reportText(reportField(entry, "by")),
                      kReportMinus + reportMoney(reportField(entry, "amount"), c), sub));
    }
}

} // namespace

ReportTab LossesTab::build(const Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const Json *ext = reportExt(document);
    if (!ext)
        return reportNoExt();
    const Json &losses = reportField(*ext, "losses");
    // The lists are read where they stand: a year holds thousands of entries.
    const Json &cancelled = reportArray(reportField(losses, "cancellations"));
    const Json &deleted = reportArray(reportField(losses, "deletions"));
    const Json &refunded = reportArray(reportField(losses, "refunds"));
    // All three lists have to be empty for the empty page. A single refund is enough to show every
    // tile, the other two then counting 0.
    if (cancelled.empty() && deleted.empty() && refunded.empty())
        return reportList({});
    // The counts are the lists' lengths, while the sums are the document's own totals and are not
    // added up here. Deleted items have a count and no sum.
    QList<ReportItem> items{
        reportStats({{t.cancelledOrdersCount, QString::number(qint64(cancelled.size())) + kReportDot +
                                                  reportMoney(reportField(losses, "cancelledTotal"), c)},
                     {t.deletedItemsCount, QString::number(qint64(deleted.size()))},
                     {t.refundsLabel, QString::number(qint64(refunded.size())) + kReportDot +
                                          reportMoney(reportField(losses, "refundedTotal"), c)}})};
    cancellations(items, cancelled, c);
    deletions(items, deleted, c);
    refunds(items, refunded, c);
    return reportList(std::move(items));
}

} // namespace velk::office
