/*
 * Turns the till's order into the texts and amounts the guests' display shows.
 * buildDisplaySnapshot() works out the money that concerns the whole order, adds the payment's
 * progress when there is one and has displayLineOf() word each line. Neither keeps anything
 * between calls, so the caller decides when to build and what to send.
 */
#include "displays/build_display_snapshot.h"

#include "core/numbers/format.h"
#include "i18n/l.h"
#include "printing/payment_methods.h"

#include <algorithm>

namespace velk::displays {

namespace {

const QString kCash = QStringLiteral("cash");

UnitTexts unitTexts(const L &t)
{
    return {.kilogram = t.unitKg, .gram = t.unitG, .litre = t.unitL, .millilitre = t.unitMl};
}

} // namespace

DisplayLine displayLineOf(const OrderLine &line, const QString &language)
{
    const L &t = l(language);
    QStringList names;
    for (const ModifierOption &option : line.modifiers)
        names.append(option.label(language));
    const QString modifiers = names.join(QStringLiteral(", "));

    const qint64 unitPrice = line.unitPrice();
    QString detail;
    // A weighed line shows its weight and unit price whatever the quantity. A counted line names
    // its quantity only from 2 up, so a single item without modifiers has no detail, while two
    // with modifiers A and B read "2 × price · A, B".
    if (line.weight) {
        const QString unit = saleUnit(line.product.unit);
        detail = formatWeight(unit, *line.weight) + u' ' + unitLabel(unit, unitTexts(t)) +
                 QStringLiteral(" × ") + formatMoney(unitPrice);
    } else if (line.qty >= 2) {
        detail = QString::number(line.qty) + QStringLiteral(" × ") + formatMoney(unitPrice);
    }
    if (!modifiers.isEmpty())
        detail = detail.isEmpty() ? modifiers : detail + QStringLiteral(" · ") + modifiers;

    DisplayLine out;
    out.title = line.title(language);
    if (!detail.isEmpty())
        out.detail = detail;
    // The promotion's badge wins: a line that also has a percentage shows only the promotion.
    if (line.promotionId) {
        const QString mark = line.promotionKind == QStringLiteral("gift") ? t.gift : t.promo;
        out.badge = mark + QStringLiteral(" · ") + line.promotionName.value_or(QString());
    } else if (line.discountPercent > 0) {
        out.badge = QStringLiteral("−") + QString::number(line.discountPercent) + u'%';
    }
    const qint64 promoSavings = line.promoSavings();
    if (line.discountPercent > 0 || promoSavings > 0)
        out.fullAmount = line.total() + promoSavings;
    if (!line.weight)
        out.qty = line.qty;
    out.weighed = line.weight.has_value();
    out.amount = line.netTotal();
    return out;
}

CustomerDisplaySnapshot buildDisplaySnapshot(const TillOrder &order, const QString &currency,
                                             const QString &language,
                                             const std::optional<till::PaymentProgress> &progress,
                                             const QMap<QString, QString> &qrPaths, bool roundTotals,
                                             const Menu *menu)
{
    CustomerDisplaySnapshot s;
    s.locale = language;
    s.currency = currency;
    // An empty order leaves here with only language and currency set; phase, lines and totals keep
    // the snapshot's defaults.
    if (order.lines.isEmpty())
        return s;
    const L &t = l(language);

    // Held within what the order costs after its discounts; a discount above
    // the subtotal leaves nothing to cover, so the upper bound never falls
    // below 0.
    const qint64 subtotal = order.subtotal();
    const qint64 discount = order.discount();
    const qint64 ceiling = std::max<qint64>(0, subtotal - discount);
    // With a subtotal of 10000, a discount of 2000 and 9000 prepaid, the ceiling is 8000 and 8000
    // counts as prepaid.
    const qint64 prepaid = std::clamp<qint64>(order.prepaid, 0, ceiling);

    qint64 rounding = 0;
    // The part below a whole hundred is cut, never rounded up: 11050 due gives a rounding of 50.
    // Nothing due gives none.
    if (roundTotals) {
        const qint64 due = subtotal - discount - prepaid;
        if (due > 0)
            rounding = due % 100;
    }

    if (progress) {
        const bool cash = progress->method == kCash;
        // Only cash gives change: 5000 entered against 4200 remaining gives 800, and received is
        // 5000. An exact 4200 gives no change, and received stays 0 as well.
        const qint64 change =
            cash && progress->entered > progress->remaining ? progress->entered - progress->remaining : 0;
        DisplayPayment payment;
        payment.methodLabel = printing::paymentMethodLabel(t, progress->method, menu);
        payment.toPay = progress->charge;
        payment.paid = progress->paid;
        payment.remaining = progress->remaining;
        payment.received = change > 0 ? progress->entered : 0;
        payment.change = change;
        if (!cash) {
            if (const auto found = qrPaths.constFind(progress->method); found != qrPaths.constEnd())
                payment.qrPath = *found;
        }
        s.payment = payment;
    }
    s.phase = s.payment ? CustomerDisplayPhase::payment : CustomerDisplayPhase::building;
    s.lines.reserve(order.lines.size());
    for (const OrderLine &line : order.lines)
        s.lines.append(displayLineOf(line, language));
    s.subtotal = order.fullSubtotal();
    s.promoSavings = order.promoSavings();
    s.discount = discount;
    s.prepaid = prepaid;
    s.rounding = rounding;
    s.total = order.total() - prepaid - rounding;
    // Change during payment travels in payment.change; this field is filled for the thanks page.
    s.change = 0;
    return s;
}

} // namespace velk::displays
