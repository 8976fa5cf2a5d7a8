/*
 * Answers price questions from one menu and one moment, which current() takes together as local
 * time. Without a menu there is no rule, a product costs its base price and totals are not
 * rounded.
 */
#include "core/pricing_context.h"

#include "core/menu.h"
#include "core/menu_source.h"
#include "platform/clock.h"

namespace velk::inline core {

PricingContext PricingContext::current()
{
    return {MenuSource::current(), Clock::instance().now().toLocalTime()};
}

const MenuPriceRule *PricingContext::ruleFor(const MenuProduct &product) const
{
    return menu ? menu->priceRuleFor(product, at) : nullptr;
}

qint64 PricingContext::priceOf(const MenuProduct &product) const
{
    return menu ? menu->priceOf(product, at) : product.basePrice;
}

bool PricingContext::roundTotals() const
{
    return menu && menu->capabilities.roundTotals;
}

} // namespace velk::inline core
