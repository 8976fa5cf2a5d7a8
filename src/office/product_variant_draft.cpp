/*
 * Converts between a stored variant and the draft the form edits. The price is whole while it is
 * edited: fromStored adds the base price to the stored difference, and toBody takes off the base
 * price it is given.
 */
#include "office/product_variant_draft.h"

#include "office/stock_captions.h"

#include <cmath>

namespace velk::office {

namespace {

qint64 roundedMinor(const Json &object, const char *key)
{
    const Json value = object.is_object() ? object.value(key, Json()) : Json();
    if (value.is_number_integer())
        return value.get<qint64>();
    return value.is_number() ? std::llround(value.get<double>()) : 0;
}

} // namespace

ProductVariantDraft ProductVariantDraft::fromStored(const Json &variant, qint64 basePrice)
{
    ProductVariantDraft draft;
    draft.key = nextRecipeKey();
    draft.stored = variant.is_object() ? variant : Json::object();
    draft.name = memberText(draft.stored, "name");
    // With a base price of 1000 and a difference of 250 this is 1250. If the base price is 1100 by
    // the time of toBody, 150 is sent, so the variant's whole price stays as it was.
    draft.fullPrice = basePrice + roundedMinor(draft.stored, "priceDelta");
    draft.recipeMultiplier = Decimal::fromJson(draft.stored, "recipeMultiplier", Decimal(1));
    if (const Json size = draft.stored.value("sizeId", Json()); size.is_string())
        draft.sizeId = json::toQString(size.get<std::string>());
    const Json recipe = draft.stored.value("recipe", Json());
    if (recipe.is_array()) {
        for (const Json &row : recipe) {
            if (row.is_object())
                draft.recipe.append(RecipeRow::fromStored(row, false));
        }
    }
    return draft;
}

ProductVariantDraft ProductVariantDraft::made(const QString &name, qint64 fullPrice)
{
    ProductVariantDraft draft;
    draft.key = nextRecipeKey();
    draft.name = name;
    draft.fullPrice = fullPrice;
    return draft;
}

void ProductVariantDraft::setMultiplierText(const QString &text)
{
    const std::optional<Decimal> typed = Decimal::parse(text.trimmed());
    recipeMultiplier = typed && *typed > Decimal() ? *typed : Decimal(1);
}

std::optional<Json> ProductVariantDraft::toBody(qint64 basePrice, bool scaled) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The sizeId is null when no scale is chosen, even if the draft still holds one.
    return Json{{"name", json::toStd(trimmed)},
                {"priceDelta", fullPrice - basePrice},
                {"recipeMultiplier", recipeMultiplier.toJson()},
                {"sizeId", scaled && sizeId ? Json(json::toStd(*sizeId)) : Json()},
                {"recipe", recipeBody(recipe)}};
}

QString ProductVariantDraft::trimNum(const Decimal &value)
{
    return value.toString();
}

} // namespace velk::office
