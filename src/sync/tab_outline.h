#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <cstddef>

namespace velk::sync {

// What a table's floor row shows of its tab: made from the overlaid tab's
// working state, so the summary does not copy every order of every table it
// rebuilds.
struct TabOutline
{
    Json total = 0;
    std::size_t orderCount = 0;
    Json openedAt = nullptr;
    Json guestCount = nullptr;

    // As a row reads a whole tab: a key of the wrong type counts as absent.
    // `storage` as for writeItemsOver().
    static TabOutline of(const Json &tab, Json storage = nullptr);
    // The items are written over this list (an earlier row's items, given
    // up): its lines are reused instead of being allocated again. Before any
    // item is added; anything but a list lends nothing.
    void writeItemsOver(Json storage);
    // Adds the order's items (an order without a list of them has none).
    void addItemsOf(const Json &order);
    void addItem(const Json &item);
    // {name, quantity} of every order's items, in order. Once, at the end.
    Json takeItems();

private:
    Json m_items = Json::array();
    std::size_t m_filled = 0; // lines of m_items written; the rest are lent
};

} // namespace velk::sync
