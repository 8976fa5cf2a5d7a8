/*
 * Formats a stored purchase order for reading. In one pass over the lines, of() makes the
 * captions, multiplies each known unit cost by lineQty() and adds the exact product to the total,
 * which becomes text only at the end. One line with a received quantity or a cost is enough to set
 * the flag for the whole document. The footer's actions depend on the status alone.
 */
#include "office/purchase_order_document.h"

#include "core/numbers/format.h"
#include "office/stock_captions.h"

#include <QStringList>

namespace velk::office {

namespace {

bool holdsNumber(const Json &line, const char *key)
{
    // Tells a stored zero from no number at all, which the two-argument fromJson() cannot, as it
    // gives 0 for both. The object check comes first because value() throws on anything else.
    return line.is_object() && Decimal::fromJson(line.value(key, Json())).has_value();
}

// An amount in whole currency units as money, rounded once to minor units.
QString money(const Decimal &amount)
{
    return formatMoney((amount * Decimal(100)).roundedWhole());
}

} // namespace

Decimal PurchaseOrderDocument::lineQty(const Json &line)
{
    // A received 0 counts: 10 ordered and 0 received gives 0, not 10.
    if (holdsNumber(line, "receivedQuantity"))
        return Decimal::fromJson(line, "receivedQuantity");
    return Decimal::fromJson(line, "quantity");
}

PurchaseOrderDocument PurchaseOrderDocument::of(const Json &order)
{
    PurchaseOrderDocument document;
    const Json lines = order.is_object() ? order.value("lines", Json::array()) : Json::array();
    if (!lines.is_array())
        return document;
    Decimal total;
    for (const Json &line : lines) {
        Line shown;
        shown.name = memberText(line, "name");
        const QString expires = memberText(line, "expiresAt");
        if (!expires.isEmpty())
            shown.bestBefore = fmtDay(expires);
        shown.quantity = decimalCaption(Decimal::fromJson(line, "quantity"), 3);
        const QString unit = memberText(line, "unit");
        if (!unit.isEmpty())
            shown.quantity += u' ' + unit;
        if (holdsNumber(line, "receivedQuantity")) {
            document.hasReceived = true;
            shown.received = decimalCaption(Decimal::fromJson(line, "receivedQuantity"), 3);
        }
        if (holdsNumber(line, "unitCost")) {
            document.hasCost = true;
            const Decimal cost = Decimal::fromJson(line, "unitCost");
            // Uses the full cost, not its two-decimal caption: 10 ordered, 8 received at 12.5
            // gives 100.
            const Decimal amount = lineQty(line) * cost;
            shown.price = decimalCaption(cost, 2);
            shown.amount = money(amount);
            // Adds the unrounded amount: two lines of 0.004 show as 0 each, but their total of
            // 0.008 rounds to one minor unit.
            total += amount;
        }
        document.lines.append(shown);
    }
    if (document.hasCost)
        document.total = money(total);
    return document;
}

QStringList purchaseOrderActions(const Json &order)
{
    const QString status = memberText(order, "status");
    if (status == u"draft")
        return {QStringLiteral("order"), QStringLiteral("receive"), QStringLiteral("cancel")};
    if (status == u"ordered")
        return {QStringLiteral("receive"), QStringLiteral("cancel")};
    if (status == u"received")
        return {QStringLiteral("invoice")};
    return {};
}

} // namespace velk::office
