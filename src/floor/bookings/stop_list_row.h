#pragma once

#include "platform/namespaces.h"

#include <QString>

namespace velk::floor {

// One line of the stop list: a section header or a product of the menu.
struct StopListRow
{
    enum class Kind { StoppedHeader, CategoryHeader, Product };

    Kind kind = Kind::Product;
    // The menu's product (Product) or category (CategoryHeader) by position;
    // the stopped header's count of products.
    int index = 0;
    bool stopped = false;

    bool operator==(const StopListRow &) const = default;
};

} // namespace velk::floor
