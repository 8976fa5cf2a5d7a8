/*
 * Gathers what a floor row shows of a tab, writing item lines into a list that may be an earlier
 * row's. m_filled parts the lines written so far from the old ones behind them, so storage has to
 * be lent before the first item, and takeItems() comes last to cut off the rest.
 */
#include "sync/tab_outline.h"

#include "sync/assign_in_place.h"
#include "sync/lenient_json.h"
#include "sync/reserve_members.h"

#include <iterator>
#include <utility>

namespace velk::sync {

namespace {

// A line's two members, in place when it already has them in this order.
void writeLine(Json &line, const Json &name, const Json &quantity)
{
    // A line of the expected shape gets new values where it stands. Any other, such as one with a
    // third member, is built again so that nothing of its old content survives.
    if (line.is_object()) {
        auto &members = line.get_ref<Json::object_t &>();
        const auto first = members.begin();
        if (members.size() == 2 && first->first == "name" && std::next(first)->first == "quantity") {
            assignInPlace(first->second, name);
            assignInPlace(std::next(first)->second, quantity);
            return;
        }
    }
    line = Json::object();
    reserveMembers(line, 2);
    line["name"] = name;
    line["quantity"] = quantity;
}

} // namespace

void TabOutline::writeItemsOver(Json storage)
{
    if (storage.is_array() && m_filled == 0)
        m_items = std::move(storage);
}

void TabOutline::addItemsOf(const Json &order)
{
    for (const Json &item : lenient::list(order, "items"))
        addItem(item);
}

void TabOutline::addItem(const Json &item)
{
    static const Json none = nullptr;
    static const Json zero = 0;
    auto &lines = m_items.get_ref<Json::array_t &>();
    const Json *name = lenient::member(item, "name");
    const Json *quantity = lenient::member(item, "quantity");
    if (m_filled == lines.size())
        lines.emplace_back();
    // Both values are written even when the item lacks them, as null and 0, so a reused line never
    // shows its former item's name or quantity.
    writeLine(lines[m_filled++], name ? *name : none, quantity && quantity->is_number() ? *quantity : zero);
}

Json TabOutline::takeItems()
{
    auto &lines = m_items.get_ref<Json::array_t &>();
    // With five lines lent and three written, the last two still hold old items and are cut here.
    lines.erase(lines.begin() + std::ptrdiff_t(m_filled), lines.end());
    m_filled = 0;
    return std::exchange(m_items, Json::array());
}

TabOutline TabOutline::of(const Json &tab, Json storage)
{
    TabOutline outline;
    outline.writeItemsOver(std::move(storage));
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

} // namespace velk::sync
