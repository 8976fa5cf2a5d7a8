/*
 * Builds the printed lines of a guest bill from a tab, its table and an optional menu. lines()
 * fills a single Slip section by section: venue and title, table and visit details, items, then
 * totals. The menu settles the layout, the language and whether totals are rounded, and items()
 * receives that same language. Amounts stay integers until money() turns them into text, and the
 * sums in the totals are widened to 128 bits before being narrowed again.
 */
#include "floor/tab_guest_bill.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "floor/tab_item_name.h"
#include "i18n/paper_labels.h"
#include "printing/receipt_printer.h"
#include "printing/slip.h"

#include <QDateTime>

namespace velk::floor {

namespace {

QString money(qint64 minor)
{
    return ReceiptPrinter::receiptMoney(minor);
}

// Takes the reduction as a positive amount and adds the sign itself.
QString minus(qint64 minor)
{
    return u'-' + money(minor);
}

// The tab's opening moment as the paper shows it, local time; nothing when
// the service's text does not read as a moment.
QString openedText(const std::optional<QString> &openedAt)
{
    if (!openedAt)
        return {};
    QDateTime at = QDateTime::fromString(*openedAt, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(*openedAt, Qt::ISODate);
    // A moment with an offset is shifted to the local zone; one without is already read as local
    // time.
    return at.isValid() ? ReceiptPrinter::dateTime(at.toLocalTime()) : QString();
}

} // namespace

qint64 TabGuestBill::itemAmount(const TableTab::Item &item)
{
    // A unit price of 333 and a quantity of 350 make 116.55, which becomes 117.
    return lineAmount(item.unitPrice, item.quantity);
}

QString TabGuestBill::unitOf(const TableTab::Item &item)
{
    return saleUnit(item.unit);
}

QString TabGuestBill::quantityText(const TableTab::Item &item)
{
    if (item.soldByWeight)
        return formatWeight(unitOf(item), item.quantity);
    return ReceiptPrinter::qty(item.quantity);
}

void TabGuestBill::items(Slip &slip, const TableTab &tab, const QString &language)
{
    // Orders are run together without merging, so the same dish in two orders prints twice.
    for (const TableTab::Order &order : tab.orders) {
        for (const TableTab::Item &item : order.items) {
            slip.item(tabItemName(item.name, language), quantityText(item), money(itemAmount(item)));
            // A weighed item gets a second line with its weight and unit price, since the first
            // shows only the weight and the amount.
            if (item.soldByWeight) {
                const QString unit = unitOf(item);
                const QString unitText = language == u"ru" ? unitLabelRu(unit) : unit;
                slip.pair(QStringLiteral("  ") + formatWeight(unit, item.quantity) + u' ' + unitText +
                              QStringLiteral(" x ") + money(item.unitPrice),
                          QString());
            }
            for (const NameMap &modifier : item.modifiers)
                slip.pair(QStringLiteral("  + ") + tabItemName(modifier, language), QString());
        }
    }
}

QStringList TabGuestBill::lines(const TableTab &tab, const MenuTable &table, const Menu *menu, int width)
{
    const ReceiptLayout layout = menu ? menu->receiptSettings : ReceiptLayout();
    const QString language = receiptLanguage(menu);
    const PaperLabels &c = paperLabels(language);

    Slip slip;
    slip.width = width;
    slip.language = language;
    slip.venue(layout.hasLogo(), layout.headerName(tab.locationName));
    slip.title(c.guestBill);
    slip.pair(table.zone ? c.hall + QStringLiteral(": ") + *table.zone : QString(),
              c.table + QStringLiteral(": ") + table.name);
    const QString opened = openedText(tab.openedAt);
    slip.pair(opened.isEmpty() ? QString() : c.opened + QStringLiteral(": ") + opened,
              tab.visitNumber ? c.bill + QStringLiteral(" № ") + *tab.visitNumber : QString());
    if (tab.guestCount)
        slip.text(c.guests + QStringLiteral(": ") + QString::number(*tab.guestCount));
    if (!tab.servedBy.isEmpty())
        slip.text(c.waiter + QStringLiteral(": ") + tab.servedBy.join(QStringLiteral(", ")));
    slip.itemsHead(c.product, c.qty, c.sum);
    items(slip, tab, language);

    slip.rule();
    // The tab's total already has the discount taken off, so it is added back here: a total of 900
    // with a discount of 100 shows a subtotal of 1000.
    slip.pair(c.subtotal + u':', money(saturatedMinor(__int128(tab.total) + tab.discount)));
    if (tab.discount > 0)
        slip.pair(c.discount + u':', minus(tab.discount));
    const bool roundTotals = menu && menu->capabilities.roundTotals;
    // Rounding is worked out on what is left to pay after the prepayment, not on the full total.
    const qint64 rounding = roundTotals ? roundingFor(saturatedMinor(__int128(tab.total) - tab.prepaid)) : 0;
    if (rounding > 0)
        slip.pair(c.rounding + u':', minus(rounding));
    QList<QPair<QString, QString>> after;
    // Without a prepayment the footer's total is itself the sum to pay, so no separate due line is
    // added.
    if (tab.prepaid > 0) {
        after.append({c.prepaid + u':', money(tab.prepaid)});
        after.append({c.due + u':', money(saturatedMinor(__int128(tab.total) - tab.prepaid - rounding))});
    }
    // The prepayment stays in this total, while the rounding comes off both it and the due sum:
    // total 10050, prepaid 5000 and rounding 50 give 10000 here and 5000 due.
    slip.guestBillFooter(money(saturatedMinor(__int128(tab.total) - rounding)), after);
    return slip.lines;
}

} // namespace velk::floor
