#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "office/recipe_row.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::office {

// A size or variant of a product as its form edits it: the stored variant's
// other keys kept (not sent), its whole price in place of the difference to
// the product's price, its recipe multiplier, the scale size it stands for
// and its own recipe.
struct ProductVariantDraft
{
    quint64 key = 0;
    Json stored = Json::object();
    QString name;
    qint64 fullPrice = 0;
    Decimal recipeMultiplier = Decimal(1);
    std::optional<QString> sizeId;
    QList<RecipeRow> recipe;

    // A stored variant of a product priced `basePrice`.
    static ProductVariantDraft fromStored(const Json &variant, qint64 basePrice);
    // A new variant at that price, multiplier 1, no size, no recipe.
    static ProductVariantDraft made(const QString &name, qint64 fullPrice);

    // The multiplier's field: a number above 0 ("," read as "."), else 1.
    void setMultiplierText(const QString &text);
    // The body's object, none for a variant without a name. `scaled`: a scale
    // is chosen, so the size it stands for is sent.
    std::optional<Json> toBody(qint64 basePrice, bool scaled) const;

    // A multiplier's field text: 1 for 1.0, 1.3 for 1.3.
    static QString trimNum(const Decimal &value);
};

} // namespace velk::office
