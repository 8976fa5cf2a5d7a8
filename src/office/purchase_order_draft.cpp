/*
 * Holds a purchase order while it is being typed. Quantities and prices stay as the user's text
 * and are parsed again whenever an amount, a check or the body needs them. body() checks nothing
 * itself, so problem() has to be asked first. snapshot() captures the typed state as one string
 * for comparison, and suggestions() finds stock items by name for addItem().
 */
#include "office/purchase_order_draft.h"

#include "core/numbers/format.h"
#include "core/office_widget_rules.h"
#include "i18n/purchase_orders_l.h"
#include "office/stock_captions.h"

#include <QStringList>

namespace velk::office {

namespace {

QString textOf(const Json &object, const char *key)
{
    // The key is checked first, since [] on a const object must not be given a missing key.
    return object.is_object() && object.contains(key) ? jsonText(object[key]) : QString();
}

} // namespace

Decimal PurchaseOrderDraft::Line::quantity() const
{
    // Text that does not parse counts as 0, which quantityMissing() then reports.
    return parseNum(quantityText).value_or(Decimal());
}

Decimal PurchaseOrderDraft::Line::amount() const
{
    return quantity() * parseNum(priceText).value_or(Decimal());
}

PurchaseOrderDraft::PurchaseOrderDraft(const Json &suppliers)
{
    // Only a lone supplier is chosen in advance; otherwise the choice stays unset and problem()
    // asks for it.
    if (suppliers.is_array() && suppliers.size() == 1)
        supplierId = textOf(suppliers[0], "id");
}

qsizetype PurchaseOrderDraft::addItem(const Json &item)
{
    const QString id = textOf(item, "id");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // An item already in the order keeps its line and typed texts; the caller gets that line's
        // index instead of a second line.
        if (lines[i].id == id)
            return i;
    }
    lines.append({.item = item,
                  .id = id,
                  .name = textOf(item, "name"),
                  .unit = textOf(item, "unit"),
                  .quantityText = {},
                  .priceText = startPrice(item)});
    return lines.size() - 1;
}

void PurchaseOrderDraft::remove(qsizetype index)
{
    // Lines after the removed one move down by one, so indexes kept from addItem() may no longer
    // fit.
    if (index >= 0 && index < lines.size())
        lines.removeAt(index);
}

Decimal PurchaseOrderDraft::total() const
{
    Decimal sum;
    for (const Line &line : lines)
        sum += line.amount();
    return sum;
}

QString PurchaseOrderDraft::amountText(const Decimal &amount)
{
    // Zero or less shows as nothing here, whereas totalText() always gives a text.
    return amount.sign() > 0 ? totalText(amount) : QString();
}

QString PurchaseOrderDraft::totalText(const Decimal &total)
{
    // Whole units of currency to minor units, rounded once.
    return formatMoney(total * Decimal(100));
}

QString PurchaseOrderDraft::startPrice(const Json &item)
{
    const Decimal cost = Decimal::fromJson(item, "costPerUnit");
    // A missing cost reads as 0 and leaves the price empty, so body() sends no unitCost unless the
    // user types one.
    if (cost.sign() <= 0)
        return {};
    return decimalCaption(cost * Decimal(1, 2), 4);
}

bool PurchaseOrderDraft::quantityMissing(const Line &line)
{
    return line.quantity().sign() <= 0;
}

std::optional<QString> PurchaseOrderDraft::problem(const PurchaseOrdersL &texts) const
{
    // Only the first problem is returned: supplier, then lines, then quantities. Prices are not
    // checked, as a line may go without one.
    if (!supplierId)
        return texts.chooseSupplier;
    if (lines.isEmpty())
        return texts.problemNoLines;
    for (const Line &line : lines) {
        if (quantityMissing(line))
            return texts.problemQuantity;
    }
    return std::nullopt;
}

Json PurchaseOrderDraft::body() const
{
    Json out = Json::object();
    out["supplierId"] = supplierId.value_or(QString()).toStdString();
    out["note"] = note.trimmed().toStdString();
    Json rows = Json::array();
    for (const Line &line : lines) {
        Json row{{"productId", line.id.toStdString()}, {"quantity", line.quantity().toJson()}};
        // A price that is empty or does not parse is left out, though amount() counts it as 0; a
        // typed 0 is sent.
        if (const auto price = parseNum(line.priceText))
            row["unitCost"] = price->toJson();
        rows.push_back(std::move(row));
    }
    out["lines"] = std::move(rows);
    return out;
}

QString PurchaseOrderDraft::snapshot() const
{
    Json lineTexts = Json::array();
    for (const Line &line : lines) {
        // Compares texts, not values: 1 and 1.0 differ, outer spaces do not.
        lineTexts.push_back({line.id.toStdString(), line.quantityText.trimmed().toStdString(),
                             line.priceText.trimmed().toStdString()});
    }
    // No supplier is null here, so it stays distinct from an empty id.
    const Json shot{supplierId ? Json(supplierId->toStdString()) : Json(), note.trimmed().toStdString(),
                    lineTexts};
    return QString::fromStdString(shot.dump());
}

QString PurchaseOrderDraft::itemName(const Json &item)
{
    return textOf(item, "name");
}

QList<qsizetype> PurchaseOrderDraft::suggestions(const QList<Json> &items, const QString &query,
                                                 qsizetype limit)
{
    QStringList names;
    names.reserve(items.size());
    for (const Json &item : items)
        names.append(itemName(item));
    // The names keep the order of the items, so the indexes found fit both lists.
    return suggestions(names, query, limit);
}

QList<qsizetype> PurchaseOrderDraft::suggestions(const QStringList &names, const QString &query,
                                                 qsizetype limit)
{
    QList<qsizetype> found;
    if (query.trimmed().isEmpty())
        return found;
    // Matches come in list order and the search stops at the limit, so later items are not looked
    // at.
    for (qsizetype i = 0; i < names.size() && found.size() < limit; ++i) {
        if (officeSearchMatch(query, {names[i]}))
            found.append(i);
    }
    return found;
}

} // namespace velk::office
