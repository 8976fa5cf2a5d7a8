/*
 * Turns the taps on a product's sizes and modifiers into a price and a finished choice. The
 * constructor builds a row of flags and a count for each modifier group, in the product's own
 * group order, so one pair of indexes reaches both a flag and its option. A tap changes the flag
 * and the count together; validity then reads just the counts, while the price and the result walk
 * the flags.
 */
#include "till/order/product_options.h"

#include "core/menu/pricing_context.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace velk::till {

ProductOptions::ProductOptions(MenuProduct product, std::optional<ProductVariant> initialVariant,
                               const QList<ModifierOption> &initialModifiers)
    : m_product(std::move(product))
    , m_variant(std::move(initialVariant))
{
    // The line's size as the menu holds it now; one the menu dropped gives
    // way to the first, so that a product with sizes always has one chosen.
    const auto same = [this](const ProductVariant &v) { return m_variant && v.id == m_variant->id; };
    // With no initial size the test matches nothing, so a new line also starts on the first size.
    const auto current = std::find_if(m_product.variants.cbegin(), m_product.variants.cend(), same);
    if (current != m_product.variants.cend())
        m_variant = *current;
    else
        m_variant = m_product.variants.isEmpty() ? std::nullopt : std::optional(m_product.variants.first());
    QSet<QString> initialIds;
    for (const ModifierOption &option : initialModifiers)
        initialIds.insert(option.id);
    for (const ModifierGroup &group : m_product.modifierGroups) {
        QList<bool> picks(group.modifiers.size(), false);
        int count = 0;
        for (qsizetype i = 0; i < group.modifiers.size(); ++i) {
            if (initialIds.contains(group.modifiers[i].id)) {
                picks[i] = true;
                ++count;
            }
        }
        m_picks.append(std::move(picks));
        m_counts.append(count);
    }
}

std::optional<int> ProductOptions::chosenVariantIndex() const
{
    for (qsizetype i = 0; m_variant && i < m_product.variants.size(); ++i) {
        if (m_product.variants[i].id == m_variant->id)
            return int(i);
    }
    return std::nullopt;
}

void ProductOptions::chooseVariant(int index)
{
    // An index out of range leaves the chosen size as it was.
    if (index >= 0 && index < m_product.variants.size())
        m_variant = m_product.variants[index];
}

void ProductOptions::tap(int group, int option)
{
    if (group < 0 || group >= m_picks.size() || option < 0 || option >= m_picks[group].size())
        return;
    QList<bool> &picks = m_picks[group];
    const int max = m_product.modifierGroups[group].maxSelect;
    // Unticking comes before the limits, so a full group can be changed and a one-of group can be
    // left empty; isValid() then judges the minimum. With a maximum of 2 and two picked, a third
    // option is ignored until one is unticked.
    if (picks[option]) {
        picks[option] = false;
        --m_counts[group];
    } else if (max == 1) {
        picks.fill(false);
        picks[option] = true;
        m_counts[group] = 1;
    } else if (max > 0 && m_counts[group] >= max) {
        return;
    } else {
        picks[option] = true;
        ++m_counts[group];
    }
}

bool ProductOptions::isValid() const
{
    for (qsizetype g = 0; g < m_counts.size(); ++g) {
        if (m_counts[g] < m_product.modifierGroups[g].minSelect)
            return false;
    }
    return true;
}

qint64 ProductOptions::price(qint64 basePrice) const
{
    // Summed in 128 bits and clamped just once, at the end, so the order of the deltas does not
    // matter: 100 with −150 and +80 gives 30, where clamping at each step would give 80.
    __int128 sum = basePrice;
    if (m_variant)
        sum += m_variant->priceDelta;
    for (qsizetype g = 0; g < m_picks.size(); ++g) {
        const QList<ModifierOption> &options = m_product.modifierGroups[g].modifiers;
        for (qsizetype o = 0; o < options.size(); ++o) {
            if (m_picks[g][o])
                sum += options[o].priceDelta;
        }
    }
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    return sum < 0 ? 0 : sum > max ? max : qint64(sum);
}

qint64 ProductOptions::price(const PricingContext &pricing) const
{
    return price(pricing.priceOf(m_product));
}

ProductChoice ProductOptions::result() const
{
    // Read from the flags, the modifiers come out the same whatever order they were tapped in. An
    // incomplete choice is returned as it stands, since isValid() is not consulted here.
    ProductChoice choice;
    for (qsizetype g = 0; g < m_picks.size(); ++g) {
        const QList<ModifierOption> &options = m_product.modifierGroups[g].modifiers;
        for (qsizetype o = 0; o < options.size(); ++o) {
            if (m_picks[g][o])
                choice.modifiers.append(options[o]);
        }
    }
    choice.variant = m_variant;
    return choice;
}

} // namespace velk::till
