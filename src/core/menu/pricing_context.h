#pragma once

#include <QDateTime>

#include <memory>

#include "platform/namespaces.h"

namespace velk::core {

struct Menu;
struct MenuPriceRule;
struct MenuProduct;

// What a sale is priced with: the menu in force and the moment. Whoever builds
// the order hands it in, so lines made in one state change share one menu and
// one moment, and a sale can be priced at any moment without the clock.
struct PricingContext
{
    std::shared_ptr<const Menu> menu; // none: list prices and no totals rounding
    QDateTime at;                     // local time

    // The menu the store holds at the clock's now: the one place the model's
    // inputs are read from the whole-run services.
    static PricingContext current();

    // The rule in force for the product at the moment; null without one.
    const MenuPriceRule *ruleFor(const MenuProduct &product) const;
    // The rule's price for the product, else its list price.
    qint64 priceOf(const MenuProduct &product) const;
    // The menu's `roundTotals` switch; off without a menu.
    bool roundTotals() const;
};

} // namespace velk::core
