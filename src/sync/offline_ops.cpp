/*
 * Lays queued outbox entries over a table's tab and recomputes its totals, guest balances and held
 * course. overlayTab and overlayTabOutline both go through applied(), which picks the entries
 * touching the table, builds a WorkingTab from the base and runs them on it in the given order;
 * the one then writes a full JSON tab, the other an outline. Meanwhile orders and items are mostly
 * pointers into the base and the entries, so both have to outlive the working tab and stay
 * unchanged. Order matters: a payment or a closing can empty the tab, and later entries then start
 * from nothing.
 */
#include "sync/offline_ops.h"

#include "core/numbers/format.h"
#include "sync/lenient_json.h"
#include "sync/outbox_entries.h"
#include "sync/reserve_members.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace velk::sync {

namespace {

namespace k = outbox::kind;

// An item's amount: its rounded unit price times its quantity, read as
// lenient::money and lenient::number read them, both found in one pass over
// its members (a tab's total adds up every item of every order).
qint64 itemAmount(const Json &item)
{
    if (!item.is_object())
        return 0;
    const Json *price = nullptr;
    const Json *quantity = nullptr;
    // Kept apart from the pointers because a null member counts as seen too: the first member of
    // each name decides, and the loop can stop once both names have come up.
    bool priceSeen = false;
    bool quantitySeen = false;
    constexpr std::string_view kPrice = "unitPrice";
    constexpr std::string_view kQuantity = "quantity";
    for (const auto &[key, value] : item.get_ref<const Json::object_t &>()) {
        if (!priceSeen && std::string_view(key) == kPrice) {
            priceSeen = true;
            price = value.is_null() ? nullptr : &value;
        } else if (!quantitySeen && std::string_view(key) == kQuantity) {
            quantitySeen = true;
            quantity = value.is_null() ? nullptr : &value;
        }
        if (priceSeen && quantitySeen)
            break;
    }
    // A quantity that is missing, not a number, infinite or NaN leaves 0 and so adds nothing to a
    // total; a price of 250 with quantity 2 gives 500.
    double count = 0;
    if (quantity && quantity->is_number() && std::isfinite(quantity->get<double>()))
        count = quantity->get<double>();
    return lineAmount(price ? lenient::money(*price) : 0, count);
}

// The order is the one the reference names: by its id, or by "client:" and
// its clientUuid.
bool isRef(const Json &order, const std::string *ref)
{
    if (!ref)
        return false;
    if (lenient::textIs(order, "id", *ref))
        return true;
    // "client:" is 7 characters long, so "client:ab" (9) can match only a clientUuid of 2, here
    // "ab". The size test also keeps substr(7) within the reference.
    const std::string *uuid = lenient::textRef(order, "clientUuid");
    return uuid && ref->size() == uuid->size() + 7 && ref->starts_with("client:") &&
           std::string_view(*ref).substr(7) == *uuid;
}

Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(json::toStd(*text)) : Json(nullptr);
}

Json integerOrNull(const std::optional<qint64> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// One order of the tab while the entries are applied. Its members are the
// base's own (or those of an order made here) and stay where they are; once
// an entry changes its items, the order holds its own list of them, each
// still the base's or an entry's item and copied only when an entry changes
// that item itself. A busy tab's orders are mostly only read, and those
// that change keep most of their items as they were.
class TabOrder
{
public:
    // Keeps only the address of the base's order, which must therefore outlive this object and
    // every item pointer taken from it.
    static TabOrder shared(const Json &base)
    {
        TabOrder order;
        order.m_base = &base;
        return order;
    }
    // Puts the order on the heap, so that its address, and those of its items, hold when the
    // vector of orders grows or closes a gap and moves this object.
    static TabOrder owned(Json own)
    {
        TabOrder order;
        order.m_own = std::make_unique<Json>(std::move(own));
        return order;
    }

    // The order's members; its items and total as given, before any change.
    const Json &get() const { return m_base ? *m_base : *m_own; }

    std::size_t itemCount() const
    {
        return m_itemsChanged ? m_items.size() : lenient::list(get(), "items").size();
    }
    // Goes over the current items, whichever list holds them, and stops at the first one `fn`
    // accepts.
    template <typename Fn> bool anyItem(Fn fn) const
    {
        if (m_itemsChanged)
            return std::any_of(m_items.begin(), m_items.end(), [&](const Json *item) { return fn(*item); });
        const Json &items = lenient::list(get(), "items");
        return std::any_of(items.begin(), items.end(), fn);
    }
    template <typename Fn> void forEachItem(Fn fn) const
    {
        // The callback answers false each time, so anyItem does not stop early and visits every
        // item.
        anyItem([&](const Json &item) {
            fn(item);
            return false;
        });
    }

    // What the order's total reads: its own total when it has a number
    // there (kept up with the items added and taken away), else its items'.
    const Json *totalMember() const
    {
        const Json *total = lenient::member(get(), "total");
        return total && total->is_number() ? total : nullptr;
    }
    bool hasTotal() const { return m_total.has_value() || totalMember(); }
    // Call it only when hasTotal() is true: without a changed total it dereferences totalMember(),
    // which may be null.
    qint64 total() const { return m_total ? *m_total : lenient::money(*totalMember()); }
    // Moves a total the order has by `amount`; an order without one has
    // its items' sum.
    void addToTotal(qint64 amount)
    {
        // Without a total there is nothing to keep up, since orderTotal() then adds up the current
        // items, those just added or removed included.
        if (hasTotal())
            m_total = total() + amount;
    }

    // The item stays good while the entries and the base do.
    void addItem(const Json &item)
    {
        itemsOwned();
        m_items.push_back(&item);
    }
    template <typename Pred> void removeItems(Pred named)
    {
        // Leaves the total alone; the caller moves it through addToTotal() where an amount is
        // known.
        itemsOwned();
        std::erase_if(m_items, [&](const Json *item) { return named(*item); });
    }
    // Each item `which` picks, changed by `change` on a copy of its own.
    template <typename Which, typename Change> void changeItems(Which which, Change change)
    {
        itemsOwned();
        for (const Json *&item : m_items) {
            if (!which(*item))
                continue;
            // The slot in m_items is pointed at the copy, and m_changed keeps the copy alive.
            // Moving the unique_ptr does not move the Json behind it, so the address taken just
            // before stays good.
            auto copy = std::make_unique<Json>(*item);
            change(*copy);
            item = copy.get();
            m_changed.push_back(std::move(copy));
        }
    }

    // The order as the tab shows it: its members in their order with the
    // items (a list, added last when it had none) and the total as changed.
    Json take() const
    {
        const Json &order = get();
        Json out = Json::object();
        // One more than the order has, for an "items" member that may have to be added.
        reserveMembers(out, order.size() + 1);
        bool hadItems = false;
        for (const auto &[key, value] : order.items()) {
            if (key == "items") {
                out[key] = itemsJson();
                hadItems = true;
            } else if (key == "total" && m_total) {
                // A changed total always finds this key: addToTotal() sets m_total only on an
                // order that already had a numeric total.
                out[key] = *m_total;
            } else {
                out[key] = value;
            }
        }
        if (!hadItems)
            out["items"] = itemsJson();
        return out;
    }

private:
    // Switches from the given list to the order's own list of pointers. Every change goes through
    // here first; later calls do nothing, so earlier changes are kept.
    void itemsOwned()
    {
        if (m_itemsChanged)
            return;
        m_itemsChanged = true;
        const Json &items = lenient::list(get(), "items");
        m_items.reserve(items.size() + 1);
        for (const Json &item : items)
            m_items.push_back(&item);
    }

    Json itemsJson() const
    {
        Json list = Json::array();
        list.get_ref<Json::array_t &>().reserve(itemCount());
        forEachItem([&](const Json &item) { list.push_back(item); });
        return list;
    }

    // Set for an order of the base, null for one made here; get() reads m_own in the second case.
    const Json *m_base = nullptr;
    // An order made here: held where it is, since the items point into it.
    std::unique_ptr<Json> m_own;
    // Empty until addToTotal() first moves the total; from then on it stands in for the "total"
    // member.
    std::optional<qint64> m_total;
    // Tells an untouched order from one whose items were all removed: in both cases m_items is
    // empty, but only the first still reads the given list.
    bool m_itemsChanged = false;
    std::vector<const Json *> m_items;
    // Owns the copies that m_items points to, so nothing may be dropped from it while the order
    // lives.
    std::vector<std::unique_ptr<Json>> m_changed;
};

// The order's own total wins over the sum of its items, even where the two differ.
qint64 orderTotal(const TabOrder &order)
{
    if (order.hasTotal())
        return order.total();
    qint64 sum = 0;
    order.forEachItem([&](const Json &item) { sum += itemAmount(item); });
    return sum;
}

// The tab while the entries are applied. The base is read where it is, never
// copied whole: a table's row needs only its outline.
struct WorkingTab
{
    const Json *base = nullptr; // its other keys reach the result
    std::vector<TabOrder> orders;
    qint64 total = 0;
    qint64 prepaid = 0;
    // What each guest has paid: the base's payments at first, with those of payGuest entries
    // added.
    QMap<qint64, qint64> paidByGuest;
    // The part of the base's prepayment that its guest rows do not account for; balances() shares
    // it out together with the discount.
    qint64 unattributed = 0;
    qint64 discount = 0;
    bool roundTotals = false;
    Json openedAt = nullptr;
    Json guestCount = nullptr;

    explicit WorkingTab(const Json *from)
    {
        static const Json empty = Json::object();
        if (from && from->is_object())
            base = from;
        const Json &b = base ? *base : empty;
        if (const Json *list = lenient::member(b, "orders"); list && list->is_array())
            for (const Json &order : *list)
                if (order.is_object())
                    orders.push_back(TabOrder::shared(order));
        prepaid = lenient::money(b, "prepaid");
        qint64 attributed = 0;
        for (const Json &guest : lenient::list(b, "guests")) {
            const auto number = lenient::integer(guest, "guest");
            const qint64 paid = lenient::money(guest, "paid");
            // Rows without a guest number or with nothing paid are passed over, so their money
            // stays in the unattributed part; several rows for one guest add up.
            if (!number || paid <= 0)
                continue;
            paidByGuest[*number] += paid;
            attributed += paid;
        }
        // With 1000 prepaid and guest rows paying 600 in all, 400 is left to share. It may come
        // out negative; guestBalances() treats a negative spread as 0.
        unattributed = prepaid - attributed;
        discount = lenient::money(b, "discount");
        roundTotals = lenient::isTrue(b, "roundTotals");
        // The tab's own total is taken when it is a number, and only otherwise is it summed from
        // the orders.
        if (lenient::member(b, "total") && lenient::member(b, "total")->is_number()) {
            total = lenient::money(b, "total");
        } else {
            for (const TabOrder &order : orders)
                total += orderTotal(order);
        }
        if (const Json *v = lenient::member(b, "openedAt"))
            openedAt = *v;
        if (const Json *v = lenient::member(b, "guestCount"))
            guestCount = *v;
    }

    // Settled or closed: what follows builds a new tab from nothing.
    void reset()
    {
        // With no base, result() carries none of the old tab's other keys over. roundTotals is the
        // one field that keeps its value.
        base = nullptr;
        orders.clear();
        total = 0;
        prepaid = 0;
        paidByGuest.clear();
        unattributed = 0;
        discount = 0;
        openedAt = nullptr;
        guestCount = nullptr;
    }

    // Built from the items as they stand now, so it can be asked between entries, as payGuest()
    // does, as well as at the end.
    QList<Json> balances() const
    {
        QList<GuestLine> lines;
        for (const TabOrder &order : orders)
            order.forEachItem([&](const Json &item) {
                lines.append({lenient::integer(item, "guest"), lenient::number(item, "quantity").value_or(0),
                              lenient::money(item, "unitPrice")});
            });
        return guestBalances(lines, paidByGuest, discount + unattributed, roundTotals);
    }

    // The items stay good while the entries do.
    void addItems(TabOrder &into, const Json &items)
    {
        // The sum goes to the order's total and to the tab's in one step each; both have to move
        // together, or a later removeOrder() would take off a different amount than was added.
        qint64 sum = 0;
        for (const Json &item : items) {
            sum += itemAmount(item);
            into.addItem(item);
        }
        into.addToTotal(sum);
        total += sum;
    }

    void addItem(TabOrder &into, const Json &item)
    {
        const qint64 amount = itemAmount(item);
        into.addItem(item);
        into.addToTotal(amount);
        total += amount;
    }

    // Removes the first order the reference names and its total.
    void removeOrder(const std::string *ref)
    {
        // The total is read before the order is erased, and the loop ends there because the erase
        // shifts the orders after it. A null reference matches no order, so nothing is removed.
        for (std::size_t i = 0; i < orders.size(); ++i) {
            if (isRef(orders[i].get(), ref)) {
                total -= orderTotal(orders[i]);
                orders.erase(orders.begin() + std::ptrdiff_t(i));
                return;
            }
        }
    }

    // Turns a queued order's lines into items shaped like those of the tab and appends them as an
    // order made here.
    void newOrder(const Json &entry, const ProductNameLookup &productName)
    {
        const Json createdAt = textOrNull(lenient::text(entry, "createdAt"));
        Json items = Json::array();
        for (const Json &line : lenient::list(entry, "lines")) {
            const auto course = lenient::integer(line, "course");
            const Json *quantity = lenient::member(line, "quantity");
            const Json *modifiers = lenient::member(line, "modifiers");
            Json item = Json::object();
            reserveMembers(item, 7);
            item["name"] = productName(lenient::text(line, "productId").value_or(QString()));
            item["quantity"] = quantity && quantity->is_number() ? *quantity : Json(0);
            item["unitPrice"] = lenient::money(line, "unitPrice");
            item["modifiers"] = modifiers && modifiers->is_array() ? *modifiers : Json::array();
            item["guest"] = integerOrNull(lenient::integer(line, "guest"));
            item["course"] = integerOrNull(course);
            // An item with a course waits with a null firedAt until fireCourse() stamps it; one
            // without a course counts as fired when the order was created.
            item["firedAt"] = course ? Json(nullptr) : createdAt;
            items.push_back(std::move(item));
        }
        const qint64 orderTotal = lenient::money(entry, "total");
        Json order = Json::object();
        reserveMembers(order, 4);
        // With a null id the order can be named by later entries through "client:" and its
        // clientUuid; see isRef().
        order["id"] = nullptr;
        order["clientUuid"] = textOrNull(lenient::text(entry, "clientUuid"));
        order["total"] = orderTotal;
        order["items"] = std::move(items);
        orders.push_back(TabOrder::owned(std::move(order)));
        discount += lenient::money(entry, "discount");
        total += orderTotal;
        // Only the first order on an empty tab, or on a base without these values, sets the
        // opening time and the guest count.
        if (openedAt.is_null())
            openedAt = createdAt;
        if (guestCount.is_null())
            guestCount = integerOrNull(lenient::integer(entry, "guestCount"));
    }

    // Handles both ends of a move, since the table may be the source, the target or both. The
    // removal comes first, so that with the same table at both ends the item is taken out and then
    // added again, not removed after being added.
    void moveItem(const Json &entry, const std::string &table)
    {
        const Json *item = lenient::member(entry, "item");
        if (item && !item->is_object())
            item = nullptr;
        if (lenient::textIs(entry, "tableId", table)) {
            const std::string *itemId = lenient::textRef(entry, "itemId");
            const qint64 amount = item ? itemAmount(*item) : 0;
            const auto named = [&](const Json &i) { return lenient::textIs(i, "id", *itemId); };
            for (TabOrder &order : orders) {
                // The null test has to stay first: `named` dereferences itemId.
                if (!itemId || !order.anyItem(named))
                    continue;
                order.removeItems(named);
                if (!item)
                    continue;
                order.addToTotal(-amount);
                total -= amount;
            }
            // An order that lost its last item goes away; if it was the tab's last one,
            // overlayTab() answers with no tab.
            std::erase_if(orders, [](const TabOrder &order) { return order.itemCount() == 0; });
        }
        if (item && lenient::textIs(entry, "toTableId", table)) {
            if (orders.empty()) {
                Json order = Json::object();
                reserveMembers(order, 4);
                order["id"] = nullptr;
                order["clientUuid"] = textOrNull(lenient::text(entry, "newOrderClientUuid"));
                // The zero must be there: addToTotal() moves only a total the order already has.
                order["total"] = 0;
                order["items"] = Json::array();
                orders.push_back(TabOrder::owned(std::move(order)));
                if (openedAt.is_null())
                    openedAt = textOrNull(lenient::text(entry, "createdAt"));
            }
            addItem(orders.back(), *item);
        }
    }

    void merge(const Json &entry, const std::string &table)
    {
        // The table may be on either side: as the source it loses the order named by sourceRef, as
        // the target it takes the entry's items.
        const bool target = lenient::textIs(entry, "tableId", table);
        const bool source = lenient::textIs(entry, "fromTableId", table);
        if (source)
            removeOrder(lenient::textRef(entry, "sourceRef"));
        if (!target || orders.empty())
            return;
        const std::string *ref = lenient::textRef(entry, "orderRef");
        // The last order takes the items when the reference names none of those here.
        TabOrder *into = &orders.back();
        for (TabOrder &order : orders) {
            if (isRef(order.get(), ref)) {
                into = &order;
                break;
            }
        }
        addItems(*into, lenient::list(entry, "items"));
    }

    void fireCourse(const Json &entry)
    {
        const std::string *ref = lenient::textRef(entry, "orderRef");
        const auto course = lenient::integer(entry, "course");
        // Without this guard an empty course would equal the empty course of items that have none,
        // and those would be picked as held.
        if (!course)
            return;
        const auto held = [&](const Json &item) {
            return lenient::integer(item, "course") == course && !lenient::text(item, "firedAt");
        };
        const Json createdAt = textOrNull(lenient::text(entry, "createdAt"));
        for (TabOrder &order : orders) {
            if (!isRef(order.get(), ref))
                continue;
            // Asked first so that an order with nothing to fire does not build its own item list.
            if (order.anyItem(held))
                order.changeItems(held, [&](Json &item) { item["firedAt"] = createdAt; });
            return;
        }
    }

    // Books a guest's payment and empties the tab once that settles it, so that entries after it
    // start a new tab.
    void payGuest(const Json &entry)
    {
        const qint64 amount = lenient::money(entry, "amount");
        if (const auto guest = lenient::integer(entry, "guest"))
            paidByGuest[*guest] += amount;
        prepaid += amount;
        const qint64 rest = total - prepaid;
        // A rest of up to 5 minor units counts as paid: with a total of 1000 and 600 prepaid, a
        // payment of 396 leaves 4 and settles the tab.
        if (rest <= 5) {
            reset();
            return;
        }
        if (!roundTotals)
            return;
        // With rounding, guests can be done while some money is still open. Two guests owing 1050
        // who paid 1000 each have 50 left, cut to 0; the rest of 100 is under 100 for each of the
        // two, so the tab is settled.
        const QList<Json> guests = balances();
        const bool allPaid = std::all_of(guests.begin(), guests.end(),
                                         [](const Json &g) { return g["remaining"].get<qint64>() == 0; });
        if (!guests.isEmpty() && rest < 100 * qint64(guests.size()) && allPaid)
            reset();
    }

    // The lowest course that still has an item without a firing time, across all orders; none when
    // nothing is held.
    std::optional<qint64> heldCourse() const
    {
        std::optional<qint64> lowest;
        for (const TabOrder &order : orders)
            order.forEachItem([&](const Json &item) {
                const auto course = lenient::integer(item, "course");
                if (course && !lenient::text(item, "firedAt") && (!lowest || *course < *lowest))
                    lowest = course;
            });
        return lowest;
    }

    Json result()
    {
        const QList<Json> guestList = balances();
        const std::optional<qint64> held = heldCourse();
        Json tab = Json::object();
        // Room for the base's members and the ten keys set below.
        reserveMembers(tab, (base ? base->size() : 0) + 10);
        // The base's keys go in first so that the recomputed values overwrite them. The orders are
        // left out because take() writes them anew, and copying them would be wasted work.
        if (base)
            for (const auto &[key, value] : base->items())
                if (key != "orders")
                    tab[key] = value;
        Json list = Json::array();
        for (const TabOrder &order : orders)
            list.push_back(order.take());
        tab["orders"] = std::move(list);
        tab["total"] = total;
        tab["discount"] = discount;
        tab["prepaid"] = prepaid;
        tab["openedAt"] = openedAt;
        tab["guestCount"] = guestCount;
        tab["heldCourse"] = integerOrNull(held);
        tab["roundTotals"] = roundTotals;
        Json guests = Json::array();
        for (const Json &g : guestList)
            guests.push_back(g);
        tab["guests"] = std::move(guests);
        tab["offline"] = true;
        return tab;
    }

    TabOutline outline(Json itemsStorage) const
    {
        TabOutline outline;
        // Has to come before the items are added, since they are written over this storage.
        outline.writeItemsOver(std::move(itemsStorage));
        outline.total = total;
        outline.orderCount = std::size_t(orders.size());
        for (const TabOrder &order : orders)
            order.forEachItem([&](const Json &item) { outline.addItem(item); });
        outline.openedAt = openedAt;
        outline.guestCount = guestCount;
        return outline;
    }
};

bool touches(const Json &entry, const std::string &table)
{
    if (!entry.is_object())
        return false;
    const std::string *kind = lenient::textRef(entry, "_kind");
    // An entry without a kind is a new order; one that carries payments is passed over.
    if (!kind)
        return lenient::textIs(entry, "tableId", table) && lenient::list(entry, "payments").empty();
    // Every kind handled in applied() must be listed here too, or its entries are filtered out
    // before they get there.
    if (*kind != k::moveItem && *kind != k::merge && *kind != k::cancelOrder && *kind != k::fireCourse &&
        *kind != k::payGuest && *kind != k::closeTab)
        return false;
    return lenient::textIs(entry, "tableId", table) || lenient::textIs(entry, "toTableId", table) ||
           lenient::textIs(entry, "fromTableId", table);
}

} // namespace

bool touchesTable(const Json &entry, const QString &tableId)
{
    return touches(entry, json::toStd(tableId));
}

// For subtotals of 100 and 200 and a spread of 100, the shares are 33 and 66. The 1 left over goes
// to guest 1, who owes 66, while guest 2 owes 134: together 200, which is 300 less the spread.
QList<Json> guestBalances(const QList<GuestLine> &items, const QMap<qint64, qint64> &paidByGuest,
                          qint64 spread, bool roundTotals)
{
    // Guests come from the items alone: one who paid but has no item gets no row. The map's order
    // also makes the first row the lowest guest.
    std::map<qint64, qint64> subtotals; // ascending guest order
    for (const GuestLine &line : items)
        subtotals[line.guest.value_or(1)] += lineAmount(line.unitPrice, line.quantity);
    if (subtotals.empty())
        return {};
    qint64 base = 0;
    for (const auto &[guest, subtotal] : subtotals)
        base += subtotal;
    spread = std::max<qint64>(spread, 0);
    std::map<qint64, qint64> shares;
    qint64 shared = 0;
    for (const auto &[guest, subtotal] : subtotals) {
        // When all items are free there is nothing to divide by, so each share is 0 and the whole
        // spread becomes the remainder.
        const qint64 share =
            base > 0 ? qint64(std::floor(double(spread) * double(subtotal) / double(base))) : 0;
        shares[guest] = share;
        shared += share;
    }
    const qint64 remainder = spread - shared;
    QList<Json> balances;
    bool first = true;
    for (const auto &[guest, subtotal] : subtotals) {
        // Cut at 0, so a spread larger than the items leaves nobody with a negative amount.
        const qint64 owed = std::max<qint64>(subtotal - shares[guest] - (first ? remainder : 0), 0);
        first = false;
        const qint64 paid = paidByGuest.value(guest, 0);
        qint64 remaining = std::max<qint64>(owed - paid, 0);
        // Integer division drops the last two digits: 1999 becomes 1900, and anything under 100
        // becomes 0.
        if (roundTotals)
            remaining = remaining / 100 * 100;
        balances.append(Json{{"guest", guest},
                             {"subtotal", subtotal},
                             {"owed", owed},
                             {"paid", paid},
                             {"remaining", remaining}});
    }
    return balances;
}

std::optional<Json> overlayTab(const QString &tableId, std::optional<Json> base, const QList<Json> &entries,
                               const ProductNameLookup &productName)
{
    QList<const Json *> all;
    // The pointers lead into the caller's list, which stays in place for the length of the call.
    all.reserve(entries.size());
    for (const Json &entry : entries)
        all.append(&entry);
    return overlayTab(tableId, std::move(base), all, productName);
}

namespace {

// The entries touching the table applied in order to a tab made from the
// base; none when no entry touches it.
std::optional<WorkingTab> applied(const std::string &table, const Json *base,
                                  const QList<const Json *> &entries, const ProductNameLookup &productName)
{
    // Filtered before the tab is built, so a table without entries of its own costs no reading of
    // the base.
    QList<const Json *> touching;
    for (const Json *entry : entries)
        if (touches(*entry, table))
            touching.append(entry);
    if (touching.isEmpty())
        return std::nullopt;

    std::optional<WorkingTab> tab(std::in_place, base);
    for (const Json *entry : touching) {
        const std::string *kind = lenient::textRef(*entry, "_kind");
        // Must be tested first, as the branches below dereference the kind.
        if (!kind)
            tab->newOrder(*entry, productName);
        else if (*kind == k::closeTab) {
            // touches() also lets an entry through for its other two table keys, but only the
            // table named by tableId is closed.
            if (lenient::textIs(*entry, "tableId", table))
                tab->reset();
        } else if (*kind == k::cancelOrder)
            tab->removeOrder(lenient::textRef(*entry, "orderRef"));
        else if (*kind == k::moveItem)
            tab->moveItem(*entry, table);
        else if (*kind == k::merge)
            tab->merge(*entry, table);
        else if (*kind == k::fireCourse)
            tab->fireCourse(*entry);
        else if (*kind == k::payGuest)
            tab->payGuest(*entry);
    }
    return tab;
}

} // namespace

// The working tab points into `base`, a parameter that lives until the return; result() copies
// what it needs, so the answer holds no pointer into it.
std::optional<Json> overlayTab(const QString &tableId, std::optional<Json> base,
                               const QList<const Json *> &entries, const ProductNameLookup &productName)
{
    std::optional<WorkingTab> tab =
        applied(json::toStd(tableId), base ? &*base : nullptr, entries, productName);
    // No touching entry gives the base back as it came, even one without orders; the test for
    // remaining orders applies only once entries were laid over.
    if (!tab)
        return base;
    if (tab->orders.empty())
        return std::nullopt;
    return tab->result();
}

// Makes the same choices as overlayTab() and has to stay in step with it, or a table's row would
// disagree with its opened tab.
std::optional<TabOutline> overlayTabOutline(const QString &tableId, const Json *base,
                                            const QList<const Json *> &entries,
                                            const ProductNameLookup &productName, Json itemsStorage)
{
    const std::optional<WorkingTab> tab = applied(json::toStd(tableId), base, entries, productName);
    if (!tab)
        return base ? std::optional<TabOutline>(TabOutline::of(*base, std::move(itemsStorage)))
                    : std::nullopt;
    if (tab->orders.empty())
        return std::nullopt;
    return tab->outline(std::move(itemsStorage));
}

} // namespace velk::sync
