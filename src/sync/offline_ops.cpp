#include "sync/offline_ops.h"

#include "core/numbers/format.h"
#include "sync/lenient_json.h"
#include "sync/outbox_entries.h"
#include "sync/reserve_members.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velk::sync {

namespace {

namespace k = outbox::kind;

// An item's amount: its rounded unit price times its quantity.
qint64 itemAmount(const Json &item)
{
    return lineAmount(lenient::money(item, "unitPrice"), lenient::number(item, "quantity").value_or(0));
}

qint64 orderTotal(const Json &order)
{
    if (const Json *total = lenient::member(order, "total"); total && total->is_number())
        return lenient::money(*total);
    qint64 sum = 0;
    for (const Json &item : lenient::list(order, "items"))
        sum += itemAmount(item);
    return sum;
}

// The order is the one the reference names: by its id, or by "client:" and
// its clientUuid.
bool isRef(const Json &order, const std::string *ref)
{
    if (!ref)
        return false;
    if (lenient::textIs(order, "id", *ref))
        return true;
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

// One order of the tab while the entries are applied: the base's own order
// until an entry changes it, then a copy of it. Most orders of a busy tab are
// only read.
class TabOrder
{
public:
    static TabOrder shared(const Json &base)
    {
        TabOrder order;
        order.m_base = &base;
        return order;
    }
    static TabOrder owned(Json own)
    {
        TabOrder order;
        order.m_own = std::move(own);
        return order;
    }

    const Json &get() const { return m_base ? *m_base : m_own; }
    // An order without a list of items has an empty one.
    const Json &items() const { return lenient::list(get(), "items"); }

    Json &edit()
    {
        if (m_base) {
            m_own = *m_base;
            m_base = nullptr;
            normalise(m_own);
        }
        return m_own;
    }
    Json &editItems() { return edit()["items"]; }

    // The order as the tab shows it.
    Json take()
    {
        if (m_base)
            edit();
        return std::move(m_own);
    }

private:
    static void normalise(Json &order)
    {
        if (!order["items"].is_array())
            order["items"] = Json::array();
    }

    const Json *m_base = nullptr;
    Json m_own;
};

// The tab while the entries are applied. The base is read where it is, never
// copied whole: a table's row needs only its outline.
struct WorkingTab
{
    const Json *base = nullptr; // its other keys reach the result
    QList<TabOrder> orders;
    qint64 total = 0;
    qint64 prepaid = 0;
    QMap<qint64, qint64> paidByGuest;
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
                    orders.append(TabOrder::shared(order));
        prepaid = lenient::money(b, "prepaid");
        qint64 attributed = 0;
        for (const Json &guest : lenient::list(b, "guests")) {
            const auto number = lenient::integer(guest, "guest");
            const qint64 paid = lenient::money(guest, "paid");
            if (!number || paid <= 0)
                continue;
            paidByGuest[*number] += paid;
            attributed += paid;
        }
        unattributed = prepaid - attributed;
        discount = lenient::money(b, "discount");
        roundTotals = lenient::isTrue(b, "roundTotals");
        if (lenient::member(b, "total") && lenient::member(b, "total")->is_number()) {
            total = lenient::money(b, "total");
        } else {
            for (const TabOrder &order : orders)
                total += orderTotal(order.get());
        }
        if (const Json *v = lenient::member(b, "openedAt"))
            openedAt = *v;
        if (const Json *v = lenient::member(b, "guestCount"))
            guestCount = *v;
    }

    // Settled or closed: what follows builds a new tab from nothing.
    void reset()
    {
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

    QList<Json> balances() const
    {
        QList<GuestLine> lines;
        for (const TabOrder &order : orders)
            for (const Json &item : order.items())
                lines.append({lenient::integer(item, "guest"), lenient::number(item, "quantity").value_or(0),
                              lenient::money(item, "unitPrice")});
        return guestBalances(lines, paidByGuest, discount + unattributed, roundTotals);
    }

    void addItems(TabOrder &into, const Json &items)
    {
        qint64 sum = 0;
        Json &order = into.edit();
        Json &list = order["items"];
        for (const Json &item : items) {
            sum += itemAmount(item);
            list.push_back(item);
        }
        if (Json *t = order.contains("total") ? &order["total"] : nullptr; t && t->is_number())
            *t = lenient::money(*t) + sum;
        total += sum;
    }

    // Removes the first order the reference names and its total.
    void removeOrder(const std::string *ref)
    {
        for (qsizetype i = 0; i < orders.size(); ++i) {
            if (isRef(orders[i].get(), ref)) {
                total -= orderTotal(orders[i].get());
                orders.removeAt(i);
                return;
            }
        }
    }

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
            item["firedAt"] = course ? Json(nullptr) : createdAt;
            items.push_back(std::move(item));
        }
        const qint64 orderTotal = lenient::money(entry, "total");
        Json order = Json::object();
        reserveMembers(order, 4);
        order["id"] = nullptr;
        order["clientUuid"] = textOrNull(lenient::text(entry, "clientUuid"));
        order["total"] = orderTotal;
        order["items"] = std::move(items);
        orders.append(TabOrder::owned(std::move(order)));
        discount += lenient::money(entry, "discount");
        total += orderTotal;
        if (openedAt.is_null())
            openedAt = createdAt;
        if (guestCount.is_null())
            guestCount = integerOrNull(lenient::integer(entry, "guestCount"));
    }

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
                if (!itemId || std::none_of(order.items().begin(), order.items().end(), named))
                    continue;
                Json &items = order.editItems();
                items.erase(std::remove_if(items.begin(), items.end(), named), items.end());
                if (!item)
                    continue;
                Json &edited = order.edit();
                if (edited.contains("total") && edited["total"].is_number())
                    edited["total"] = lenient::money(edited["total"]) - amount;
                total -= amount;
            }
            orders.removeIf([](const TabOrder &order) { return order.items().empty(); });
        }
        if (item && lenient::textIs(entry, "toTableId", table)) {
            if (orders.isEmpty()) {
                Json order = Json::object();
                reserveMembers(order, 4);
                order["id"] = nullptr;
                order["clientUuid"] = textOrNull(lenient::text(entry, "newOrderClientUuid"));
                order["total"] = 0;
                order["items"] = Json::array();
                orders.append(TabOrder::owned(std::move(order)));
                if (openedAt.is_null())
                    openedAt = textOrNull(lenient::text(entry, "createdAt"));
            }
            addItems(orders.last(), Json::array({*item}));
        }
    }

    void merge(const Json &entry, const std::string &table)
    {
        const bool target = lenient::textIs(entry, "tableId", table);
        const bool source = lenient::textIs(entry, "fromTableId", table);
        if (source)
            removeOrder(lenient::textRef(entry, "sourceRef"));
        if (!target || orders.isEmpty())
            return;
        const std::string *ref = lenient::textRef(entry, "orderRef");
        TabOrder *into = &orders.last();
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
        if (!course)
            return;
        const auto held = [&](const Json &item) {
            return lenient::integer(item, "course") == course && !lenient::text(item, "firedAt");
        };
        const Json createdAt = textOrNull(lenient::text(entry, "createdAt"));
        for (TabOrder &order : orders) {
            if (!isRef(order.get(), ref))
                continue;
            if (std::any_of(order.items().begin(), order.items().end(), held))
                for (Json &item : order.editItems())
                    if (held(item))
                        item["firedAt"] = createdAt;
            return;
        }
    }

    void payGuest(const Json &entry)
    {
        const qint64 amount = lenient::money(entry, "amount");
        if (const auto guest = lenient::integer(entry, "guest"))
            paidByGuest[*guest] += amount;
        prepaid += amount;
        const qint64 rest = total - prepaid;
        if (rest <= 5) {
            reset();
            return;
        }
        if (!roundTotals)
            return;
        const QList<Json> guests = balances();
        const bool allPaid = std::all_of(guests.begin(), guests.end(),
                                         [](const Json &g) { return g["remaining"].get<qint64>() == 0; });
        if (!guests.isEmpty() && rest < 100 * qint64(guests.size()) && allPaid)
            reset();
    }

    std::optional<qint64> heldCourse() const
    {
        std::optional<qint64> lowest;
        for (const TabOrder &order : orders)
            for (const Json &item : order.items()) {
                const auto course = lenient::integer(item, "course");
                if (course && !lenient::text(item, "firedAt") && (!lowest || *course < *lowest))
                    lowest = course;
            }
        return lowest;
    }

    Json result()
    {
        const QList<Json> guestList = balances();
        const std::optional<qint64> held = heldCourse();
        Json tab = Json::object();
        reserveMembers(tab, (base ? base->size() : 0) + 10);
        if (base)
            for (const auto &[key, value] : base->items())
                if (key != "orders")
                    tab[key] = value;
        Json list = Json::array();
        for (TabOrder &order : orders)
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
        outline.writeItemsOver(std::move(itemsStorage));
        outline.total = total;
        outline.orderCount = std::size_t(orders.size());
        for (const TabOrder &order : orders)
            outline.addItemsOf(order.get());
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
    if (!kind)
        return lenient::textIs(entry, "tableId", table) && lenient::list(entry, "payments").empty();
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

QList<Json> guestBalances(const QList<GuestLine> &items, const QMap<qint64, qint64> &paidByGuest,
                          qint64 spread, bool roundTotals)
{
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
        const qint64 share =
            base > 0 ? qint64(std::floor(double(spread) * double(subtotal) / double(base))) : 0;
        shares[guest] = share;
        shared += share;
    }
    const qint64 remainder = spread - shared;
    QList<Json> balances;
    bool first = true;
    for (const auto &[guest, subtotal] : subtotals) {
        const qint64 owed = std::max<qint64>(subtotal - shares[guest] - (first ? remainder : 0), 0);
        first = false;
        const qint64 paid = paidByGuest.value(guest, 0);
        qint64 remaining = std::max<qint64>(owed - paid, 0);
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
    QList<const Json *> touching;
    for (const Json *entry : entries)
        if (touches(*entry, table))
            touching.append(entry);
    if (touching.isEmpty())
        return std::nullopt;

    std::optional<WorkingTab> tab(std::in_place, base);
    for (const Json *entry : touching) {
        const std::string *kind = lenient::textRef(*entry, "_kind");
        if (!kind)
            tab->newOrder(*entry, productName);
        else if (*kind == k::closeTab) {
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

std::optional<Json> overlayTab(const QString &tableId, std::optional<Json> base,
                               const QList<const Json *> &entries, const ProductNameLookup &productName)
{
    std::optional<WorkingTab> tab =
        applied(json::toStd(tableId), base ? &*base : nullptr, entries, productName);
    if (!tab)
        return base;
    if (tab->orders.isEmpty())
        return std::nullopt;
    return tab->result();
}

std::optional<TabOutline> overlayTabOutline(const QString &tableId, const Json *base,
                                            const QList<const Json *> &entries,
                                            const ProductNameLookup &productName, Json itemsStorage)
{
    const std::optional<WorkingTab> tab = applied(json::toStd(tableId), base, entries, productName);
    if (!tab)
        return base ? std::optional<TabOutline>(TabOutline::of(*base, std::move(itemsStorage)))
                    : std::nullopt;
    if (tab->orders.isEmpty())
        return std::nullopt;
    return tab->outline(std::move(itemsStorage));
}

} // namespace velk::sync
