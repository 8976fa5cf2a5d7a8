#pragma once

#include "core/json.h"

#include <cstddef>

namespace velk::inline sync {

// What a table's floor row shows of its tab: made from the overlaid tab's
// working state, so the summary does not copy every order of every table it
// rebuilds.
struct TabOutline
{
    Json total = 0;
    std::size_t orderCount = 0;
    Json items = Json::array(); // {name, quantity} of every order's items, in order
    Json openedAt = nullptr;
    Json guestCount = nullptr;

    // As a row reads a whole tab: a key of the wrong type counts as absent.
    static TabOutline of(const Json &tab);
    // Adds the order's items (an order without a list of them has none).
    void addItemsOf(const Json &order);
};

} // namespace velk::inline sync
