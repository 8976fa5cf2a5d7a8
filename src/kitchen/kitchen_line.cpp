/*
 * Turns an order line at the till or an item of a table's tab into the one shape the kitchen
 * prints, so both paths name, measure and classify a dish alike. Both builders pass their quantity
 * through quantityText and their product type through cooked, and copy note and station unchanged.
 */
#include "kitchen/kitchen_line.h"

#include "core/numbers/format.h"
#include "printing/receipt_printer.h"

namespace velk::kitchen {

namespace {

const QString kRu = QStringLiteral("ru");

} // namespace

QString KitchenLine::quantityText(double quantity, const std::optional<QString> &unit)
{
    if (!unit)
        return ReceiptPrinter::qty(quantity);
    return formatWeight(*unit, quantity) + u' ' + unitLabelRu(*unit);
}

bool KitchenLine::cooked(const std::optional<QString> &type)
{
    return !type || *type == u"dish";
}

KitchenLine KitchenLine::fromOrderLine(const OrderLine &line)
{
    KitchenLine out;
    out.name = line.product.name.text(kRu);
    if (line.variant) {
        // A variant whose Russian name is empty adds nothing, so the name never ends in an empty
        // pair of brackets.
        const QString variant = line.variant->name.text(kRu);
        if (!variant.isEmpty())
            out.name += QStringLiteral(" (") + variant + u')';
    }
    // A weight, when present, replaces the count: qty is not read then. The empty unit in the
    // other branch is what makes quantityText print a plain count.
    out.qtyText =
        line.weight ? quantityText(*line.weight, saleUnit(line.product.unit)) : quantityText(line.qty, {});
    for (const ModifierOption &option : line.modifiers)
        out.modifiers.append(option.name.text(kRu));
    out.note = line.note;
    out.station = line.product.station;
    out.isCooked = cooked(line.product.type);
    return out;
}

KitchenLine KitchenLine::fromTabItem(const TableTab::Item &item)
{
    KitchenLine out;
    out.name = item.name.text(kRu);
    out.qtyText = item.soldByWeight ? quantityText(item.quantity, saleUnit(item.unit))
                                    : quantityText(item.quantity, {});
    for (const NameMap &modifier : item.modifiers) {
        // A modifier that came without a name is no option the kitchen can
        // make: it is left off.
        if (!modifier.entries().isEmpty())
            out.modifiers.append(modifier.text(kRu));
    }
    out.note = item.note;
    out.station = item.station;
    out.isCooked = cooked(item.type);
    return out;
}

} // namespace velk::kitchen
