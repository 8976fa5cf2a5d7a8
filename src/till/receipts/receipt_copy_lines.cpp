/*
 * Rebuilds the lines of a receipt copy from the sale data the service kept. The data is checked
 * and a layout chosen first, so unusable data gives no lines at all instead of half a receipt. A
 * slip is then filled from top to bottom: venue and heading, items, totals, payments, the fiscal
 * block when there is one, and the footer. The layout decides the language and which optional
 * lines appear.
 */
#include "till/receipts/receipt_copy_lines.h"

#include "core/menu/menu.h"
#include "core/menu/receipt_layout.h"
#include "core/numbers/format.h"
#include "i18n/l.h"
#include "i18n/receipt_labels.h"
#include "printing/payment_methods.h"
#include "printing/receipt_printer.h"
#include "printing/sale_receipt.h"
#include "printing/slip.h"
#include "sync/lenient_json.h"

#include <QDateTime>

#include <cmath>

namespace velk::till {

namespace {

QString money(qint64 minor)
{
    return ReceiptPrinter::receiptMoney(minor);
}

// A value the service may send as text or as a number (order numbers, codes,
// fiscal fields); none when absent or of another kind.
std::optional<QString> valueText(const Json &object, const char *key)
{
    const Json *value = lenient::member(object, key);
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return json::toQString(*value);
    // Codes run past a double's exact whole numbers (an 18-digit IKPU).
    if (value->is_number_unsigned())
        return QString::number(value->get<quint64>());
    // Unsigned values have to be taken before this test, which holds for them too: one above the
    // signed range would come out wrong as qint64.
    if (value->is_number_integer())
        return QString::number(value->get<qint64>());
    if (value->is_number())
        return json::numberText(value->get<double>());
    return std::nullopt;
}

// None when the time is absent or cannot be parsed; the copy is then printed without its time
// lines. A time marked as UTC is shown in the till's own zone, so 09:30 becomes 14:30 at UTC+5.
std::optional<QDateTime> localTime(const Json &data)
{
    const std::optional<QString> text = lenient::text(data, "createdAt");
    if (!text)
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at.toLocalTime();
}

// One item without a numeric unit price, or one payment without a numeric amount, rejects the
// whole copy, so no line is printed with a made-up sum. Empty lists pass.
bool readable(const Json &data)
{
    for (const Json &item : lenient::list(data, "items")) {
        if (!item.is_object() || !lenient::number(item, "unitPrice"))
            return false;
    }
    for (const Json &payment : lenient::list(data, "payments")) {
        if (!payment.is_object() || !lenient::number(payment, "amount"))
            return false;
    }
    return true;
}

// None when the data's own layout cannot be read.
std::optional<ReceiptLayout> layoutFor(const Json &data, const Menu *menu)
{
    const Json *settings = lenient::member(data, "settings");
    if (!settings || !settings->is_object())
        return SaleReceipt::layoutOf(menu);
    // Settings that are present but unreadable give no layout; the menu's layout stands in only
    // when the data brings no settings object.
    try {
        return ReceiptLayout::fromJson(*settings);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// A whole quantity without a fraction, else with a decimal comma.
QString quantityText(double quantity)
{
    return ReceiptPrinter::qty(quantity);
}

void itemLines(Slip &slip, const Json &item, const ReceiptLayout &layout, const ReceiptLabels &c)
{
    QString name = lenient::text(item, "name").value_or(QString());
    if (const std::optional<QString> variant = lenient::text(item, "variantName"))
        name += u' ' + *variant;
    // An item without a quantity counts as one piece.
    const double quantity = lenient::number(item, "quantity").value_or(1);
    const qint64 unitPrice = lenient::money(item, "unitPrice");
    const qint64 amount = lineAmount(unitPrice, quantity);
    const std::optional<QString> weightUnit = lenient::text(item, "weightUnit");
    slip.item(name, weightUnit ? formatWeight(*weightUnit, quantity) : quantityText(quantity), money(amount));
    // Goods sold by weight get a second line with the weight, its unit and the price per unit,
    // because the item line shows only the weight and the sum.
    if (weightUnit) {
        const QString unit = layout.language == u"ru" ? unitLabelRu(*weightUnit) : *weightUnit;
        slip.detail(formatWeight(*weightUnit, quantity) + u' ' + unit + QStringLiteral(" x ") +
                    money(unitPrice));
    }
    // Modifiers are listed by name only; no price of theirs is added to the item's amount here.
    for (const Json &modifier : lenient::list(item, "modifiers"))
        slip.detail(QStringLiteral("+ ") + lenient::text(modifier, "name").value_or(QString()));
    if (layout.vatPercent > 0)
        slip.detail(c.vat + u' ' + SaleReceipt::percentText(layout.vatPercent) + u'%',
                    money(ReceiptPrinter::vatIncluded(amount, layout.vatPercent)));
    // The codes go through valueText, so they print whether the service sent them as text or as
    // numbers, and a missing one just drops its line.
    if (layout.showItemCodes) {
        if (const std::optional<QString> code = valueText(item, "packageCode"))
            slip.detail(c.packageCode, *code);
        if (const std::optional<QString> code = valueText(item, "ikpuCode"))
            slip.detail(c.ikpu, *code);
    }
}

} // namespace

std::optional<QStringList> receiptCopyLines(const Json &data, int width, const Menu *menu)
{
    if (!data.is_object() || !readable(data))
        return std::nullopt;
    const std::optional<ReceiptLayout> read = layoutFor(data, menu);
    if (!read)
        return std::nullopt;
    const ReceiptLayout &layout = *read;
    const ReceiptLabels &c = receiptLabels(layout.language);
    const std::optional<QDateTime> createdAt = localTime(data);
    // A copy carries the number its original paper had, when the service
    // kept it; else the service's order number.
    const QString orderNumber =
        valueText(data, "receiptNumber").value_or(valueText(data, "orderNumber").value_or(QString()));

    Slip slip;
    slip.width = width;
    SaleReceipt::venue(slip, layout, lenient::text(data, "locationName"));
    slip.title(c.title);
    slip.text(c.copy, false, true);
    if (layout.showOrderNumber)
        slip.big(QStringLiteral("№ ") + orderNumber);
    // The order number is printed once: here only when the layout does not already show it large
    // above. Either half of the pair may be empty.
    slip.pair(createdAt ? c.orderTime + QStringLiteral(": ") + ReceiptPrinter::dateTime(*createdAt)
                        : QString(),
              layout.showOrderNumber ? QString() : c.order + QStringLiteral(" № ") + orderNumber);
    if (const std::optional<QString> cashier = valueText(data, "cashierName"); layout.showCashier && cashier)
        slip.text(c.cashier + QStringLiteral(": ") + *cashier);
    slip.itemsHead(c.product, c.qty, c.sum);
    for (const Json &item : lenient::list(data, "items"))
        itemLines(slip, item, layout, c);
    slip.rule();

    const qint64 subtotal = lenient::money(data, "subtotal");
    const qint64 discount = lenient::money(data, "discount");
    const qint64 rounding = lenient::money(data, "rounding");
    const qint64 serviceCharge = lenient::money(data, "serviceCharge");
    const qint64 total = lenient::money(data, "total");
    // The discount is printed without the rounding, which has a line of its own.
    const qint64 reduction = saturatedMinor(__int128(discount) - rounding);
    // The breakdown appears only when something separates the subtotal from the sum to pay. A
    // discount of 5'300 that includes 300 of rounding prints as 5'000 and 300 on separate lines.
    if (reduction > 0 || rounding > 0 || serviceCharge > 0) {
        slip.pair(c.totalSum + u':', money(subtotal));
        if (reduction > 0)
            slip.pair(c.discount + u':', u'-' + money(reduction));
        if (rounding > 0)
            slip.pair(c.rounding + u':', u'-' + money(rounding));
        if (serviceCharge > 0)
            slip.pair(c.service + u':', u'+' + money(serviceCharge));
    }
    // The total is taken to be without the service charge, which is added here: 94'700 and 10'000
    // make 104'700 to pay. The 128-bit sum cannot overflow before it is saturated.
    const qint64 toPay = saturatedMinor(__int128(total) + serviceCharge);
    slip.pair(c.toPay + u':', money(toPay), true);
    // This tax is worked out from the sum to pay, service charge included, so it need not equal
    // the tax lines of the items added up.
    if (layout.vatPercent > 0)
        slip.pair(c.totalVat + u' ' + SaleReceipt::percentText(layout.vatPercent) + QStringLiteral("%:"),
                  money(ReceiptPrinter::vatIncluded(toPay, layout.vatPercent)));

    slip.rule();
    slip.text(c.payments + u':');
    // Method names in Russian whatever the receipt's language, as the
    // service's own copies print them.
    const L &russian = l(QStringLiteral("ru"));
    for (const Json &payment : lenient::list(data, "payments")) {
        // A label sent by the service wins; otherwise the name is looked up from the method key
        // and the menu.
        const QString label = lenient::text(payment, "label")
                                  .value_or(paymentMethodLabel(
                                      russian, lenient::text(payment, "method").value_or(QString()), menu));
        slip.detail(label, money(lenient::money(payment, "amount")));
    }

    const std::optional<QString> sign = valueText(data, "fiscalSign");
    const std::optional<QString> qrUrl = lenient::text(data, "fiscalQrUrl");
    // The fiscal block needs both the sign and the QR text. Terminal, time and receipt number are
    // optional within it, and each is left out on its own.
    if (sign && qrUrl) {
        slip.rule();
        slip.text(c.fiscalTitle, false, true);
        if (const std::optional<QString> terminal = valueText(data, "fiscalTerminal"))
            slip.pair(c.terminal, *terminal);
        if (createdAt)
            slip.pair(c.time, createdAt->toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        if (const std::optional<QString> number = valueText(data, "fiscalReceiptNo"))
            slip.pair(c.receiptNo, *number);
        slip.pair(c.fiscalSign, *sign);
        slip.qr(*qrUrl);
    }
    SaleReceipt::footer(slip, layout.footerText);
    return slip.lines;
}

} // namespace velk::till
