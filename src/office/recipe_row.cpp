/*
 * Builds recipe rows, each with its own key, and turns them back into a request body. A row holds
 * its quantity as text and as a number; counts and toJson use only the number, so an edited text
 * has to go through setQuantityText to keep the two in step.
 */
#include "office/recipe_row.h"

#include "core/numbers/format.h"
#include "office/stock_captions.h"

namespace velk::office {

// Keys start at 1 and are unique within the process. The counter is unsynchronised, so calls
// belong on one thread.
quint64 nextRecipeKey()
{
    static quint64 last = 0;
    return ++last;
}

RecipeRow RecipeRow::blank()
{
    RecipeRow row;
    row.key = nextRecipeKey();
    return row;
}

RecipeRow RecipeRow::fromStored(const Json &stored, bool showsZero)
{
    RecipeRow row = blank();
    row.componentId = memberText(stored, "componentId");
    const auto found = stored.is_object() ? stored.find("quantity") : stored.end();
    const std::optional<Decimal> quantity =
        found != stored.end() ? Decimal::fromJson(*found) : std::optional<Decimal>();
    row.quantity = quantity.value_or(Decimal());
    // A stored 0 shows as text only with showsZero; a quantity that is absent or does not read
    // leaves the text empty either way.
    if (quantity && (showsZero || *quantity > Decimal()))
        row.quantityText = core::formatQty(*quantity);
    return row;
}

RecipeRow RecipeRow::made(const QString &componentId, const Decimal &quantity)
{
    RecipeRow row = blank();
    row.componentId = componentId;
    row.quantity = quantity;
    if (quantity > Decimal())
        row.quantityText = core::formatQty(quantity);
    return row;
}

void RecipeRow::setQuantityText(const QString &text)
{
    quantityText = text;
    // Text that does not read counts as 0, which makes recipeBody leave the row out.
    quantity = Decimal::parse(text).value_or(Decimal());
}

bool RecipeRow::counts() const
{
    return !componentId.isEmpty() && quantity > Decimal();
}

Json RecipeRow::toJson() const
{
    return Json{{"componentId", json::toStd(componentId)}, {"quantity", quantity.toJson()}};
}

Json recipeBody(const QList<RecipeRow> &rows)
{
    Json body = Json::array();
    for (const RecipeRow &row : rows) {
        if (row.counts())
            body.push_back(row.toJson());
    }
    return body;
}

// The pointer leads into the list itself, so it must not be kept once rows are added or removed.
RecipeRow *findRecipeRow(QList<RecipeRow> &rows, quint64 key)
{
    for (RecipeRow &row : rows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

} // namespace velk::office
