/*
 * Answers price questions from one menu and one moment, both fixed when the context is built.
 * Without a menu it falls back to no rule, the product's basePrice and totals left unrounded.
 */
#include "core/menu/pricing_context.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "platform/clock.h"

namespace velk::core {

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

} // namespace velk::core
