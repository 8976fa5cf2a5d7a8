/*
 * Holds a product's variants and keeps them in step with the chosen size scale. The constructor
 * fills the list from the stored product, the editing methods change it, and body turns it into
 * the array to send. Only the scale's id is kept, and the scale and its sizes are looked up from
 * it on each use. A variant is addressed by its key and tied to a size of the scale by its sizeId;
 * ticking a size or choosing a scale sorts the list into the scale's order.
 */
#include "office/product_sizes.h"

#include "office/stock_captions.h"
#include "office/stock_components.h"

#include <algorithm>

namespace velk::office {

namespace {

QString comparable(const QString &name)
{
    return name.trimmed().toLower();
}

} // namespace

ProductSizes::ProductSizes(const Json &product, QList<Json> scales, qint64 basePrice)
    : m_scales(std::move(scales))
{
    // Without a match m_scaleId stays empty, while the variants read below keep their stored
    // sizeId; body then sends null in its place.
    const QString stored = memberText(product, "sizeScaleId");
    for (const Json &scale : std::as_const(m_scales)) {
        if (!stored.isEmpty() && memberText(scale, "id") == stored) {
            m_scaleId = stored;
            break;
        }
    }
    const Json variants = product.is_object() ? product.value("variants", Json()) : Json();
    if (variants.is_array()) {
        for (const Json &variant : variants) {
            if (variant.is_object())
                m_variants.append(ProductVariantDraft::fromStored(variant, basePrice));
        }
    }
    m_recipePerSize = product.is_object() && product.value("recipePerSize", Json()) == Json(true);
}

const Json *ProductSizes::scale() const
{
    if (!m_scaleId)
        return nullptr;
    for (const Json &scale : m_scales) {
        if (memberText(scale, "id") == *m_scaleId)
            return &scale;
    }
    return nullptr;
}

QList<Json> ProductSizes::sizes() const
{
    const Json *chosen = scale();
    return chosen ? objectsOf(chosen->value("sizes", Json())) : QList<Json>();
}

// The pointer leads into m_variants, so it holds only until a call that adds, drops or sorts
// variants.
ProductVariantDraft *ProductSizes::variant(quint64 key)
{
    for (ProductVariantDraft &variant : m_variants) {
        if (variant.key == key)
            return &variant;
    }
    return nullptr;
}

const ProductVariantDraft *ProductSizes::variantOfSize(const QString &sizeId) const
{
    for (const ProductVariantDraft &variant : m_variants) {
        if (variant.sizeId == sizeId)
            return &variant;
    }
    return nullptr;
}

void ProductSizes::setScale(const std::optional<QString> &id)
{
    // Set first because scale() looks up m_scaleId; an id that no scale has then takes the same
    // path as none.
    m_scaleId = id;
    if (!scale()) {
        m_scaleId.reset();
        for (ProductVariantDraft &variant : m_variants)
            variant.sizeId.reset();
        return;
    }
    const QList<Json> scaleSizes = sizes();
    QList<ProductVariantDraft> kept;
    for (ProductVariantDraft &variant : m_variants) {
        const QString name = comparable(variant.name);
        for (const Json &size : scaleSizes) {
            // A variant named " large " becomes the size "Large" and takes over its spelling,
            // while its price, multiplier and recipe stay. The break matters: the variant has been
            // moved out, so a second size of the same name must not append it again.
            if (comparable(memberText(size, "name")) == name) {
                variant.sizeId = memberText(size, "id");
                variant.name = memberText(size, "name");
                kept.append(std::move(variant));
                break;
            }
        }
    }
    m_variants = std::move(kept);
    sortByScale();
}

Decimal ProductSizes::proposedMultiplier(const Json &size) const
{
    const std::optional<Decimal> amount = Decimal::fromJson(size.value("amount", Json()));
    if (!amount || m_variants.isEmpty())
        return Decimal(1);
    // The first variant is the yardstick: if its size has amount 30 and its multiplier is 1.5, a
    // size of amount 40 gets 40 × 1.5 / 30 = 2. A free variant in first place has no size to
    // measure by, so the result is 1.
    const ProductVariantDraft &first = m_variants.first();
    std::optional<Decimal> firstAmount;
    for (const Json &other : sizes()) {
        if (first.sizeId && memberText(other, "id") == *first.sizeId) {
            firstAmount = Decimal::fromJson(other.value("amount", Json()));
            break;
        }
    }
    if (!firstAmount || *firstAmount <= Decimal())
        return Decimal(1);
    // A size of no amount would write nothing off: the field's rule makes
    // such a multiplier 1 too.
    const Decimal proposed =
        (*amount * first.recipeMultiplier).dividedBy(*firstAmount, 2).value_or(Decimal(1));
    return proposed > Decimal() ? proposed : Decimal(1);
}

void ProductSizes::toggleSize(const Json &size, bool on, qint64 price, const ScaledRecipe &scaled)
{
    const QString sizeId = memberText(size, "id");
    if (!on) {
        // A free variant has no sizeId, which equals no text, so it stays.
        m_variants.removeIf([&](const ProductVariantDraft &variant) { return variant.sizeId == sizeId; });
        return;
    }
    ProductVariantDraft added = ProductVariantDraft::made(memberText(size, "name"), price);
    added.sizeId = sizeId;
    // Must come before the recipe, whose quantities are scaled by this multiplier.
    added.recipeMultiplier = proposedMultiplier(size);
    if (m_recipePerSize && scaled)
        added.recipe = scaled(added.recipeMultiplier);
    m_variants.append(std::move(added));
    sortByScale();
}

void ProductSizes::addVariant(qint64 price)
{
    m_variants.append(ProductVariantDraft::made(QString(), price));
}

void ProductSizes::removeVariant(quint64 key)
{
    m_variants.removeIf([key](const ProductVariantDraft &variant) { return variant.key == key; });
}

void ProductSizes::setRecipePerSize(bool on, const ScaledRecipe &scaled)
{
    m_recipePerSize = on;
    if (!on || !scaled)
        return;
    for (ProductVariantDraft &variant : m_variants) {
        // Lines already there are kept, so turning the switch off and on again does not overwrite
        // an edited recipe.
        if (variant.recipe.isEmpty())
            variant.recipe = scaled(variant.recipeMultiplier);
    }
}

qsizetype ProductSizes::placeOf(const std::optional<QString> &sizeId) const
{
    if (!sizeId)
        return -1;
    const QList<Json> scaleSizes = sizes();
    for (qsizetype i = 0; i < scaleSizes.size(); ++i) {
        if (memberText(scaleSizes[i], "id") == *sizeId)
            return i;
    }
    return -1;
}

// A variant whose size is not in the scale comes first.
void ProductSizes::sortByScale()
{
    // Places 2, -1, 0 become -1, 0, 2. The sort is stable, so variants of equal place, such as
    // several free ones, keep their order.
    std::stable_sort(m_variants.begin(), m_variants.end(),
                     [this](const ProductVariantDraft &a, const ProductVariantDraft &b) {
                         return placeOf(a.sizeId) < placeOf(b.sizeId);
                     });
}

Json ProductSizes::body(qint64 basePrice) const
{
    Json out = Json::array();
    for (const ProductVariantDraft &variant : m_variants) {
        // Variants with a blank name give nothing, so the array may be shorter than the list.
        // Recipes are sent whether or not the per-size switch is on.
        if (std::optional<Json> sent = variant.toBody(basePrice, m_scaleId.has_value()))
            out.push_back(std::move(*sent));
    }
    return out;
}

} // namespace velk::office
