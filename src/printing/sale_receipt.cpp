/*
 * Lays out a sale receipt as slip lines, in the language of the menu's receipt layout. lines()
 * runs from the venue through the items, totals and payments to the footer; venue(), itemBlock()
 * and footer() add to the slip they are handed, so the order of calls is the order on paper. The
 * amount to pay is worked out here from the order's total and the check amounts, while the rows
 * above it only explain it.
 */
#include "printing/sale_receipt.h"

#include "core/http/http.h"
#include "core/json.h"
#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/order_model.h"
#include "i18n/l.h"
#include "i18n/receipt_labels.h"
#include "platform/clock.h"
#include "printing/payment_methods.h"
#include "printing/receipt_printer.h"

namespace velk::printing {

namespace {

QString money(qint64 minor)
{
    return ReceiptPrinter::receiptMoney(minor);
}

QString minus(qint64 minor)
{
    return u'-' + money(minor);
}

} // namespace

// A missing menu gives a default layout, so callers need no null check of their own. The return
// slip takes its layout from here too.
ReceiptLayout SaleReceipt::layoutOf(const Menu *menu)
{
    return menu ? menu->receiptSettings : ReceiptLayout();
}

QString SaleReceipt::percentText(double percent)
{
    return json::numberText(percent);
}

// The percent is named only when no fixed amount is set: 10 percent alone gives the caption with
// "10%:", but with a discountAmount present the caption stands without it.
QString SaleReceipt::discountLabel(const QString &caption, const TillOrder &order)
{
    if (!order.discountAmount && order.discountPercent > 0)
        return caption + u' ' + QString::number(order.discountPercent) + QStringLiteral("%:");
    return caption + u':';
}

void SaleReceipt::itemBlock(Slip &slip, const OrderLine &line, const QString &language,
                            const ItemCaptions &captions)
{
    const qint64 atUnitPrice = line.total();
    const qint64 savings = line.promoSavings();
    // A line with a weight prints that weight in the product's unit; other lines print their
    // count.
    const QString quantity =
        line.weight ? formatWeight(saleUnit(line.product.unit), *line.weight) : ReceiptPrinter::qty(line.qty);
    // Promotion savings are added back, so the row shows the sum before the promotion and the
    // promotion row below takes them off. A total of 8000 with savings of 2000 prints as 10000,
    // then as minus 2000. The addition is done in 128 bits so that it saturates instead of
    // overflowing.
    slip.item(line.title(language), quantity, money(saturatedMinor(__int128(atUnitPrice) + savings)));
    if (const auto detail = ReceiptPrinter::weightDetail(line, language))
        slip.pair(QStringLiteral("  ") + *detail, QString());
    for (const ModifierOption &option : line.modifiers)
        slip.pair(QStringLiteral("  + ") + option.label(language), QString());
    if (line.note && !line.note->isEmpty()) {
        // A note typed over several lines prints as one wrapped text: a line
        // break inside a slip line would print as "?".
        QString note = *line.note;
        note.replace(u'\r', u' ').replace(u'\n', u' ');
        slip.pair(QStringLiteral("  * ") + note, QString());
    }
    if (line.promotionId) {
        // Any kind other than "gift" takes the general promotion caption.
        const QString &label = line.promotionKind == u"gift" ? captions.gift : captions.promo;
        // The row prints even when nothing was saved, with its amount column left empty.
        slip.pair(QStringLiteral("  ") + label + QStringLiteral(": ") +
                      line.promotionName.value_or(QString()),
                  savings >= 1 ? minus(savings) : QString());
    }
    if (line.discountPercent > 0)
        slip.pair(QStringLiteral("  ") + captions.discount + u' ' + QString::number(line.discountPercent) +
                      u'%',
                  minus(line.discount()));
    // Taken on the line total without the savings added back above, so it can differ from the VAT
    // of the printed item sum. A percent of 0 or less drops the row.
    if (captions.vatPercent > 0)
        slip.pair(QStringLiteral("  ") + captions.vat + u' ' + percentText(captions.vatPercent) + u'%',
                  money(ReceiptPrinter::vatIncluded(atUnitPrice, captions.vatPercent)));
    // Each code prints only if it is present and not empty.
    if (captions.codes) {
        if (const QString code = line.product.packageCode.value_or(QString()); !code.isEmpty())
            slip.pair(QStringLiteral("  ") + captions.packageCode, code);
        if (const QString code = line.product.ikpuCode.value_or(QString()); !code.isEmpty())
            slip.pair(QStringLiteral("  ") + captions.ikpu, code);
    }
}

void SaleReceipt::venue(Slip &slip, const ReceiptLayout &layout, const std::optional<QString> &locationName,
                        bool keepRepeatedLegalName)
{
    QStringList header;
    // A legal name equal to the location name is left out unless the caller asks to keep it.
    // Without a location name the comparison is with an empty text, so the legal name prints.
    if (!layout.legalName.isEmpty() &&
        (keepRepeatedLegalName || layout.legalName != locationName.value_or(QString())))
        header.append(layout.legalName);
    if (!layout.inn.isEmpty())
        header.append(receiptLabels(layout.language).inn + u' ' + layout.inn);
    header.append(ReceiptLayout::textLines(layout.headerText));
    // An empty address becomes no value, so the slip is not handed an empty QR code.
    const std::optional<QString> promoQr =
        layout.promoQrUrl.isEmpty() ? std::nullopt : std::optional(layout.promoQrUrl);
    slip.venue(layout.hasLogo(), layout.headerName(locationName), header, promoQr,
               ReceiptLayout::textLines(layout.promoQrText));
}

void SaleReceipt::footer(Slip &slip, const QString &text)
{
    const QStringList lines = ReceiptLayout::textLines(text);
    // Leaving before the gap keeps an empty footer from adding blank space.
    if (lines.isEmpty())
        return;
    slip.gap();
    for (const QString &line : lines)
        slip.text(line, false, true);
}

QStringList SaleReceipt::lines(const TillOrder &order, const QString &cashier, int width,
                               const CheckAmounts &amounts, const Menu *menu)
{
    const ReceiptLayout layout = layoutOf(menu);
    const ReceiptLabels &c = receiptLabels(layout.language);
    const L &t = l(layout.language);
    const std::optional<QString> locationName = menu ? menu->locationName : std::nullopt;

    Slip slip;
    slip.width = width;
    slip.language = layout.language;

    venue(slip, layout, locationName);

    slip.title(c.title);
    if (layout.showOrderNumber)
        slip.big(QStringLiteral("№ ") + QString::number(order.number));
    if (order.table) {
        // Without a zone the left column is empty and the table keeps its place on the right.
        const QString hall =
            order.table->zone ? c.hall + QStringLiteral(": ") + *order.table->zone : QString();
        slip.pair(hall, c.table + QStringLiteral(": ") + order.table->name);
    }
    // The order's name stands beside the time only when the large order number is switched off, so
    // one of the two is on the receipt. The time is that of building the lines, not one stored in
    // the order.
    slip.pair(c.orderTime + QStringLiteral(": ") +
                  ReceiptPrinter::dateTime(Clock::instance().now().toLocalTime()),
              layout.showOrderNumber ? QString() : order.name());
    if (layout.showCashier)
        slip.text(c.cashier + QStringLiteral(": ") + cashier);
    slip.itemsHead(c.product, c.qty, c.sum);

    const SaleReceipt::ItemCaptions captions{.promo = c.promo,
                                             .gift = c.gift,
                                             .discount = c.discount,
                                             .vatPercent = layout.vatPercent,
                                             .vat = c.vat,
                                             .codes = layout.showItemCodes,
                                             .packageCode = c.packageCode,
                                             .ikpu = c.ikpu};
    for (const OrderLine &line : order.lines)
        itemBlock(slip, line, layout.language, captions);
    slip.rule();

    const qint64 discount = order.discount();
    const qint64 promoSavings = order.promoSavings();
    // The subtotal and its deductions print only if something was taken off; otherwise the amount
    // to pay stands without them.
    if (discount > 0 || amounts.bonusUsed > 0 || promoSavings > 0) {
        slip.pair(c.totalSum + u':', money(order.fullSubtotal()));
        for (const AppliedPromotion &promotion : order.appliedPromotions())
            slip.pair(c.promo + QStringLiteral(": ") + promotion.name, minus(promotion.saved));
        if (discount > 0)
            slip.pair(discountLabel(c.discount, order), minus(discount));
        if (amounts.bonusUsed > 0)
            slip.pair(c.bonus + u':', minus(amounts.bonusUsed));
    }
    // The charge itself decides whether the row appears. The menu's percent only goes into the
    // caption and is not used to compute anything; at 0 or without a menu the caption has no
    // percent.
    if (amounts.serviceCharge > 0) {
        const double percent = menu ? menu->serviceChargePercent : 0;
        const QString shown = percent > 0 ? u' ' + percentText(percent) + u'%' : QString();
        slip.pair(c.service + shown + u':', money(amounts.serviceCharge));
    }
    if (amounts.tip > 0)
        slip.pair(c.tip + u':', money(amounts.tip));
    // Rounding is a deduction, so it prints with a minus and is subtracted below.
    if (amounts.rounding > 0)
        slip.pair(c.rounding + u':', minus(amounts.rounding));
    // The first operand is widened, so the whole chain runs in 128 bits before it is saturated. A
    // total of 100000 with service 10000, tip 5000, bonus 3000 and rounding 500 gives 111500. The
    // discount and promotion rows are not subtracted here.
    const qint64 toPay = saturatedMinor(__int128(order.total()) + amounts.serviceCharge + amounts.tip -
                                        amounts.bonusUsed - amounts.rounding);
    slip.pair(c.toPay + u':', money(toPay), true);
    // For information only: the tax is shown as a part of the amount to pay and is not added to
    // it.
    if (layout.vatPercent > 0)
        slip.pair(c.totalVat + u' ' + percentText(layout.vatPercent) + QStringLiteral("%:"),
                  money(ReceiptPrinter::vatIncluded(toPay, layout.vatPercent)));

    slip.rule();
    slip.text(c.payments + u':');
    for (const ReceiptPayment &payment : amounts.payments)
        slip.pair(QStringLiteral("  ") + paymentMethodLabel(t, payment.method, menu), money(payment.amount));
    // Change is listed after the payments and does not alter the amount to pay.
    if (amounts.change > 0)
        slip.detail(c.change, money(amounts.change));
    if (layout.showReviewQr) {
        slip.gap();
        // The address ends in the order's clientUuid, so it does not depend on the printed order
        // number.
        slip.qr(velkHttp().identity().base() + QStringLiteral("/r/") + order.clientUuid);
        slip.text(c.rateVisit, false, true);
    }
    // Comes last, below the review code if there is one.
    footer(slip, ReceiptPrinter::footerFor(layout));
    return slip.lines;
}

} // namespace velk::printing
