/*
 * Builds the lines of a slip for returned goods, with amounts in whole minor units. Each quantity
 * is first turned into whole thousandths, and both the item's amount and its printed quantity come
 * from that count. Without a menu the default layout is used.
 */
#include "printing/return_slip.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "i18n/l.h"
#include "i18n/receipt_labels.h"
#include "i18n/return_labels.h"
#include "platform/clock.h"
#include "printing/payment_methods.h"
#include "printing/receipt_printer.h"
#include "printing/sale_receipt.h"
#include "printing/slip.h"

#include <cmath>
#include <limits>

namespace velk::printing {

qint64 ReturnSlip::thousandths(double qty)
{
    if (std::isnan(qty))
        return 0;
    const double scaled = std::round(qty * 1000);
    // 2^63 as a double: anything at or beyond it does not fit the count.
    constexpr double kLimit = 9223372036854775808.0;
    // Casting a double that does not fit into qint64 is undefined, so the bounds are tested first.
    // The lower test is strict because -2^63 itself still fits.
    if (scaled >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (scaled < -kLimit)
        return std::numeric_limits<qint64>::min();
    return qint64(scaled);
}

qint64 ReturnSlip::amount(qint64 price, qint64 thousandths)
{
    // The product of two 64-bit values fits in 128 bits.
    const __int128 product = __int128(price) * thousandths;
    // Division cuts toward zero, so the half takes the product's sign. Price 333 at 500
    // thousandths gives 166500, plus 500 is 167000, hence 167; price -333 gives -167.
    const __int128 half = product < 0 ? -500 : 500;
    return saturatedMinor((product + half) / 1000);
}

QStringList ReturnSlip::lines(const QString &cashier, const QList<ReturnItem> &items, const QString &method,
                              const std::optional<QString> &reason, bool restocked, int width,
                              const Menu *menu)
{
    const ReceiptLayout layout = SaleReceipt::layoutOf(menu);
    const ReceiptLabels &c = receiptLabels(layout.language);
    const ReturnLabels &r = returnLabels(layout.language);

    Slip slip;
    slip.width = width;
    slip.language = layout.language;
    slip.venue(layout.hasLogo(), layout.headerName(menu ? menu->locationName : std::nullopt));
    slip.title(r.title);
    slip.text(c.orderTime + QStringLiteral(": ") +
              ReceiptPrinter::dateTime(Clock::instance().now().toLocalTime()));
    if (layout.showCashier)
        slip.text(c.cashier + QStringLiteral(": ") + cashier);
    slip.itemsHead(c.product, c.qty, c.sum);
    __int128 sum = 0;
    for (const ReturnItem &item : items) {
        const qint64 q = thousandths(item.qty);
        const qint64 itemAmount = amount(item.price, q);
        // The total adds the amounts already rounded per item, in 128 bits, and is saturated only
        // when printed.
        sum += itemAmount;
        // The quantity the amount was taken at, so the two always agree.
        slip.item(item.name, ReceiptPrinter::qty(double(q) / 1000), ReceiptPrinter::receiptMoney(itemAmount));
    }
    slip.rule();
    slip.pair(r.total + u':', ReceiptPrinter::receiptMoney(saturatedMinor(sum)), true);
    slip.pair(r.method + u':', paymentMethodLabel(l(layout.language), method, menu));
    if (reason && !reason->isEmpty())
        slip.text(r.reason + QStringLiteral(": ") + *reason);
    if (restocked)
        slip.text(r.stock);
    return slip.lines;
}

} // namespace velk::printing
