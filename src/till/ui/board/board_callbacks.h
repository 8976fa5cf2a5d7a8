#pragma once

#include "core/menu/menu_product.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <functional>
#include <optional>

namespace velk::till {

// Where the product board's choices go: the till keeps the selection, the
// query and the order, and sets the board again after each.
struct BoardCallbacks
{
    std::function<void(const QString &id)> chooseGroup;                   // a root category
    std::function<void(const std::optional<QString> &id)> chooseSubgroup; // none: the whole root
    std::function<void(const QString &id)> chooseHeading;                 // popular or a quick menu
    std::function<void(const QString &text)> search;                      // the field's text
    std::function<void(const MenuProduct &product)> tapProduct;
    std::function<void(const QString &productId)> clearProduct;
};

} // namespace velk::till
