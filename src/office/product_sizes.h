#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "office/product_variant_draft.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace velk::office {

// The sizes of a product on its form: free variants named by the manager,
// or the ticked sizes of one of the location's size scales, each with its
// price, its recipe multiplier and, with the per-size switch, its own recipe.
class ProductSizes
{
public:
    // The base recipe scaled by a multiplier, for a size that gets a recipe
    // of its own.
    using ScaledRecipe = std::function<QList<RecipeRow>(const Decimal &multiplier)>;

    // `product`'s stored variants, scale and switch; a scale that is not
    // among `scales` is none.
    ProductSizes(const Json &product, QList<Json> scales, qint64 basePrice);

    const QList<Json> &scales() const { return m_scales; }
    const std::optional<QString> &scaleId() const { return m_scaleId; }
    // The chosen scale, none without one.
    const Json *scale() const;
    // The chosen scale's sizes in its order.
    QList<Json> sizes() const;
    const QList<ProductVariantDraft> &variants() const { return m_variants; }
    ProductVariantDraft *variant(quint64 key);
    // The variant that stands for a size of the scale, none while unticked.
    const ProductVariantDraft *variantOfSize(const QString &sizeId) const;
    bool recipePerSize() const { return m_recipePerSize; }

    // Takes the variants over to a scale: each one whose name is a size's
    // (trimmed, any case) becomes that size, the others go. None keeps every
    // variant as a free one.
    void setScale(const std::optional<QString> &id);
    // Unticking drops the size's variants; ticking adds one at `price` with
    // a multiplier proposed from the sizes' amounts, and while the switch
    // is on, a recipe of its own.
    void toggleSize(const Json &size, bool on, qint64 price, const ScaledRecipe &scaled);
    // A free variant without a name at `price`.
    void addVariant(qint64 price);
    void removeVariant(quint64 key);
    // On: the sizes without lines get the base recipe scaled by their
    // multipliers; those with lines keep them. Off changes no recipe.
    void setRecipePerSize(bool on, const ScaledRecipe &scaled);

    // The proposed multiplier of a newly ticked size.
    Decimal proposedMultiplier(const Json &size) const;
    // The named variants as the body sends them.
    Json body(qint64 basePrice) const;

private:
    qsizetype placeOf(const std::optional<QString> &sizeId) const;
    void sortByScale();

    QList<Json> m_scales;
    std::optional<QString> m_scaleId;
    QList<ProductVariantDraft> m_variants;
    bool m_recipePerSize = false;
};

} // namespace velk::office
