#pragma once

#include "core/menu/menu_product.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::till {

// What a scanned or typed code stands for on the till: a product, and the
// weight a scale's label carries (none when the product was found by its own
// barcode, so a weighed one still asks for its weight).
struct ScanMatch
{
    MenuProduct product;
    std::optional<double> weight;
};

// First the product whose barcode is exactly the code, then a scale label's
// weighed product by its number; none otherwise and without a menu. Read
// through the menu's indexes, so a read never walks a menu as it came.
std::optional<ScanMatch> resolveScan(const Menu *menu, const QString &code);

} // namespace velk::till
