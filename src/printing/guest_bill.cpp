/*
 * Builds the text of the bill a guest sees before paying. The items go down first, grouped by
 * guest, and then the amount due is worked out from the order's total: bonus and prepayment come
 * off, the service charge is added to what remains, and rounding comes off last. That order
 * matters, because each step takes the result of the one before it. Amounts are in minor units,
 * 100 to a whole one.
 */
#include "printing/guest_bill.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/order_model.h"
#include "i18n/paper_labels.h"
#include "printing/receipt_printer.h"
#include "printing/sale_receipt.h"
#include "printing/slip.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace velk::printing {

// Dividing by 100 twice turns the percentage into whole currency units, which are rounded and
// scaled back. For a base of 12345 at 10 percent, 12.345 becomes 12 and the result is 1200.
qint64 GuestBill::serviceCharge(qint64 base, double percent)
{
    // Written as a negated comparison so that a NaN rate also gives 0; `percent <= 0` would let it
    // through.
    if (!(percent > 0) || base <= 0)
        return 0;
    const long double units = std::round((long double)base * percent / 100 / 100);
    // Converting an out-of-range floating value to qint64 is undefined, so a huge charge stops at
    // the largest multiple of 100 that fits.
    if (!std::isfinite(double(units)) || units * 100 >= (long double)std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max() / 100 * 100;
    return qint64(units) * 100;
}

QStringList GuestBill::lines(const TillOrder &order, const QString &cashier, int width, qint64 bonusUsed,
                             const Menu *menu)
{
    const ReceiptLayout layout = SaleReceipt::layoutOf(menu);
    const PaperLabels &c = paperLabels(layout.language);
    const auto money = [](qint64 minor) { return ReceiptPrinter::receiptMoney(minor); };
    const auto minus = [](qint64 minor) { return u'-' + ReceiptPrinter::receiptMoney(minor); };

    Slip slip;
    slip.width = width;
    slip.language = layout.language;
    slip.venue(layout.hasLogo(), layout.headerName(menu ? menu->locationName : std::nullopt));
    slip.title(c.guestBill);
    if (order.table) {
        const QString hall =
            order.table->zone ? c.hall + QStringLiteral(": ") + *order.table->zone : QString();
        slip.pair(hall, c.table + QStringLiteral(": ") + order.table->name);
    }
    slip.pair(c.opened + QStringLiteral(": ") + ReceiptPrinter::dateTime(order.createdAt), order.name());
    if (order.guests > 1)
        slip.text(c.guests + QStringLiteral(": ") + QString::number(order.guests));
    slip.text(c.cashier + QStringLiteral(": ") + cashier);
    slip.itemsHead(c.product, c.qty, c.sum);

    std::set<int> guests;
    // The set drops repeats and sorts, so guests print in ascending number whatever order their
    // lines were entered in.
    for (const OrderLine &line : order.lines)
        guests.insert(line.guest);
    const SaleReceipt::ItemCaptions captions{.promo = c.promo, .gift = c.gift, .discount = c.discount};
    for (int guest : guests) {
        if (guests.size() > 1)
            slip.text(c.guest + u' ' + QString::number(guest));
        for (const OrderLine &line : order.lines) {
            if (line.guest == guest)
                SaleReceipt::itemBlock(slip, line, layout.language, captions);
        }
    }

    slip.rule();
    slip.pair(c.subtotal + u':', money(order.fullSubtotal()));
    for (const AppliedPromotion &promotion : order.appliedPromotions())
        slip.pair(c.promo + QStringLiteral(": ") + promotion.name, minus(promotion.saved));
    const qint64 total = order.total();
    if (order.discount() > 0)
        slip.pair(SaleReceipt::discountLabel(c.discount, order), minus(order.discount()));
    if (bonusUsed > 0)
        slip.pair(c.bonus + u':', minus(bonusUsed));
    // std::clamp needs its upper bound to be no lower than 0, hence the inner max. A prepayment of
    // 80000 on a total of 50000 counts as 50000.
    const qint64 prepayment = std::clamp<qint64>(order.prepaid, 0, std::max<qint64>(total, 0));
    if (prepayment > 0)
        slip.pair(c.bankPrepaid + u':', minus(prepayment));
    const double percent = menu ? menu->serviceChargePercent : 0;
    // The charge applies to what is left to pay: a total of 100000 less 10000 bonus and 20000
    // prepaid gives a base of 70000, and 7000 at 10 percent. The subtraction runs in 128 bits so
    // it cannot overflow midway.
    const qint64 service = serviceCharge(saturatedMinor(__int128(total) - bonusUsed - prepayment), percent);
    if (service > 0)
        slip.pair(c.service + u' ' + SaleReceipt::percentText(percent) + QStringLiteral("%:"),
                  money(service));
    const qint64 due = saturatedMinor(__int128(total) - bonusUsed - prepayment + service);
    const qint64 rounding = menu && menu->capabilities.roundTotals ? roundingFor(due) : 0;
    if (rounding > 0)
        slip.pair(c.rounding + u':', minus(rounding));
    slip.guestBillFooter(money(due - rounding));
    return slip.lines;
}

} // namespace velk::printing
