#include "sync/offline_ops.h"

#include "core/format.h"
#include "sync/lenient_json.h"
#include "sync/outbox_entries.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velk::inline sync {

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

// The tab while the entries are applied.
struct WorkingTab
{
    std::optional<Json> base; // its other keys reach the result
    QList<Json> orders;
    qint64 total = 0;
    qint64 prepaid = 0;
    QMap<qint64, qint64> paidByGuest;
    qint64 unattributed = 0;
    qint64 discount = 0;
    bool roundTotals = false;
    Json openedAt = nullptr;
    Json guestCount = nullptr;

    explicit WorkingTab(std::optional<Json> from)
    {
        static const Json empty = Json::object();
        if (from && from->is_object())
            base = std::move(*from);
        if (base) {
            // The orders move out of the copy; the result writes its own.
            const auto it = base->find("orders");
            if (it != base->end() && it->is_array())
                for (Json &order : *it) {
                    if (!order.is_object())
                        continue;
                    if (!order["items"].is_array())
                        order["items"] = Json::array();
                    orders.append(std::move(order));
                }
            if (it != base->end())
                base->erase(it);
        }
        const Json &b = base ? *base : empty;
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
            for (const Json &order : orders)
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
        base.reset();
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
        for (const Json &order : orders)
            for (const Json &item : order["items"])
                lines.append({lenient::integer(item, "guest"), lenient::number(item, "quantity").value_or(0),
                              lenient::money(item, "unitPrice")});
        return guestBalances(lines, paidByGuest, discount + unattributed, roundTotals);
    }

    void addItems(Json &order, const Json &items)
    {
        qint64 sum = 0;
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
            if (isRef(orders[i], ref)) {
                total -= orderTotal(orders[i]);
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
        order["id"] = nullptr;
        order["clientUuid"] = textOrNull(lenient::text(entry, "clientUuid"));
        order["total"] = orderTotal;
        order["items"] = std::move(items);
        orders.append(std::move(order));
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
            for (Json &order : orders) {
                Json &items = order["items"];
                const auto before = items.size();
                if (itemId)
                    items.erase(
                        std::remove_if(items.begin(), items.end(),
                                       [&](const Json &i) { return lenient::textIs(i, "id", *itemId); }),
                        items.end());
                if (items.size() == before || !item)
                    continue;
                if (order.contains("total") && order["total"].is_number())
                    order["total"] = lenient::money(order["total"]) - amount;
                total -= amount;
            }
            orders.removeIf([](const Json &order) { return order["items"].empty(); });
        }
        if (item && lenient::textIs(entry, "toTableId", table)) {
            if (orders.isEmpty()) {
                Json order = Json::object();
                order["id"] = nullptr;
                order["clientUuid"] = textOrNull(lenient::text(entry, "newOrderClientUuid"));
                order["total"] = 0;
                order["items"] = Json::array();
                orders.append(std::move(order));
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
        Json *into = &orders.last();
        for (Json &order : orders) {
            if (isRef(order, ref)) {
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
        const Json createdAt = textOrNull(lenient::text(entry, "createdAt"));
        for (Json &order : orders) {
            if (!isRef(order, ref))
                continue;
            for (Json &item : order["items"])
                if (course && lenient::integer(item, "course") == course && !lenient::text(item, "firedAt"))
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
        for (const Json &order : orders)
            for (const Json &item : order["items"]) {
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
        Json tab = base ? std::move(*base) : Json::object();
        Json list = Json::array();
        for (Json &order : orders)
            list.push_back(std::move(order));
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

std::optional<Json> overlayTab(const QString &tableId, std::optional<Json> base,
                               const QList<const Json *> &entries, const ProductNameLookup &productName)
{
    const std::string table = json::toStd(tableId);
    QList<const Json *> touching;
    for (const Json *entry : entries)
        if (touches(*entry, table))
            touching.append(entry);
    if (touching.isEmpty())
        return base;

    WorkingTab tab(std::move(base));
    for (const Json *entry : touching) {
        const std::string *kind = lenient::textRef(*entry, "_kind");
        if (!kind)
            tab.newOrder(*entry, productName);
        else if (*kind == k::closeTab) {
            if (lenient::textIs(*entry, "tableId", table))
                tab.reset();
        } else if (*kind == k::cancelOrder)
            tab.removeOrder(lenient::textRef(*entry, "orderRef"));
        else if (*kind == k::moveItem)
            tab.moveItem(*entry, table);
        else if (*kind == k::merge)
            tab.merge(*entry, table);
        else if (*kind == k::fireCourse)
            tab.fireCourse(*entry);
        else if (*kind == k::payGuest)
            tab.payGuest(*entry);
    }
    if (tab.orders.isEmpty())
        return std::nullopt;
    return tab.result();
}

} // namespace velk::inline sync
