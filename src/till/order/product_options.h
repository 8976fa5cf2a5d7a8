#pragma once

#include "core/menu/menu_product.h"
#include "platform/namespaces.h"
#include "till/order/product_choice.h"

#include <QList>

#include <optional>

namespace velk::core {
struct PricingContext;
} // namespace velk::core

namespace velk::till {

// What the product options dialog holds: the chosen size and, for every
// modifier group of the product, which options are picked. Taps keep each
// group within its maximum; the choice is complete once every group has its
// minimum.
class ProductOptions
{
public:
    // Editing a line passes what it had; a modifier the product no longer
    // offers is dropped, and the ones kept are read from the menu as it is
    // (the size too; a size no longer offered gives way to the first).
    explicit ProductOptions(MenuProduct product, std::optional<ProductVariant> initialVariant = std::nullopt,
                            const QList<ModifierOption> &initialModifiers = {});

    const MenuProduct &product() const { return m_product; }

    // Index into the product's variants; none without variants.
    std::optional<int> chosenVariantIndex() const;
    void chooseVariant(int index);

    bool isPicked(int group, int option) const { return m_picks[group][option]; }
    int pickCount(int group) const { return m_counts[group]; }
    // The selection rule: untick a picked option; in a one-of group move the
    // pick; elsewhere add while below the maximum (0 or less: no maximum).
    void tap(int group, int option);

    bool isValid() const;
    // The base price (the menu's price of the moment, else the list price)
    // with the size's and the picked options' deltas; never below 0.
    qint64 price(qint64 basePrice) const;
    // The base price read from the menu in force at the moment given.
    qint64 price(const PricingContext &pricing) const;

    ProductChoice result() const;

private:
    MenuProduct m_product;
    std::optional<ProductVariant> m_variant;
    QList<QList<bool>> m_picks; // per group, per option
    QList<int> m_counts;
};

} // namespace velk::till
