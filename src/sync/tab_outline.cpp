#include "sync/tab_outline.h"

#include "sync/lenient_json.h"
#include "sync/reserve_members.h"

namespace velk::inline sync {

void TabOutline::addItemsOf(const Json &order)
{
    for (const Json &item : lenient::list(order, "items")) {
        const Json *quantity = lenient::member(item, "quantity");
        Json line = Json::object();
        reserveMembers(line, 2);
        line["name"] = lenient::orNull(item, "name");
        line["quantity"] = quantity && quantity->is_number() ? *quantity : Json(0);
        items.push_back(std::move(line));
    }
}

TabOutline TabOutline::of(const Json &tab)
{
    TabOutline outline;
    const Json *total = lenient::member(tab, "total");
    outline.total = total && total->is_number() ? *total : Json(0);
    const Json &orders = lenient::list(tab, "orders");
    outline.orderCount = orders.size();
    for (const Json &order : orders)
        outline.addItemsOf(order);
    outline.openedAt = lenient::orNull(tab, "openedAt");
    outline.guestCount = lenient::orNull(tab, "guestCount");
    return outline;
}

} // namespace velk::inline sync
