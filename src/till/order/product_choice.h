#pragma once

#include "core/menu/menu_product.h"
#include "platform/namespaces.h"

#include <QList>

#include <optional>

namespace velk::till {

// The size and modifiers picked for a product, as the menu holds them now;
// the till prices the line from them.
struct ProductChoice
{
    // By the product's groups, and within a group by the group's order.
    QList<ModifierOption> modifiers;
    // None when the product has no variants.
    std::optional<ProductVariant> variant;
};

} // namespace velk::till
