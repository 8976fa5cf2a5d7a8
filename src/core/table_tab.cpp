/*
 * Reads a table's tab from JSON into nested records: the tab holds orders and guests, and an order
 * holds its items. Amounts pass through minor(), which rounds them to whole units. The small
 * readers at the top decide whether an absent value becomes a default or stays unset.
 */
#include "core/table_tab.h"

#include "core/menu/record_reading.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velk::core {

namespace {

// An amount in minor units, halves away from zero; beyond what qint64 holds
// it stops at the ends rather than wrap.
qint64 minor(double value)
{
    // Slightly below 2^63, about 9.22e18, so the rounded result fits qint64. 10.5 becomes 11,
    // -10.5 becomes -11, and 1e30 stops at 9.2e18.
    constexpr double top = 9.2e18;
    return std::llround(std::clamp(value, -top, top));
}

qint64 reqMinor(const Json &object, const char *key)
{
    return minor(json::reqNum(object, key));
}

qint64 optMinor(const Json &object, const char *key, qint64 fallback)
{
    return json::isAbsent(object, key) ? fallback : reqMinor(object, key);
}

std::optional<qint64> optMinorOrNone(const Json &object, const char *key)
{
    // Unset stays distinct from 0, which optMinor with a fallback of 0 would merge.
    return json::isAbsent(object, key) ? std::nullopt : std::optional(reqMinor(object, key));
}

// A text or a number, kept as text.
std::optional<QString> optTextOrNumber(const Json &object, const char *key)
{
    if (json::isAbsent(object, key))
        return std::nullopt;
    const Json &value = object.at(key);
    if (value.is_number())
        return json::toText(value);
    return json::as<QString>(value, key);
}

// A text or a name map; absent or null reads as no name.
NameMap optName(const Json &object, const char *key)
{
    const Json *found = records::optValue(object, key);
    if (!found)
        return {};
    const Json &value = *found;
    // Checked before NameMap sees the value, so the error can name the key.
    if (!value.is_string() && !value.is_object())
        throw JsonShapeError(std::string("\"") + key + "\": expected a text or a name map");
    return NameMap::fromJson(value);
}

} // namespace

TableTab::Item TableTab::Item::fromJson(const Json &j)
{
    Item item;
    // The source object is kept whole beside the parsed fields, so keys not read below remain
    // available.
    item.json = j;
    item.id = json::opt<QString>(j, "id");
    item.name = optName(j, "name");
    item.quantity = json::optNum(j, "quantity", 1);
    item.unitPrice = reqMinor(j, "unitPrice");
    item.soldByWeight = json::optOr<bool>(j, "soldByWeight", false);
    item.unit = json::optOr<QString>(j, "unit", {});
    if (const Json *modifiers = records::optValue(j, "modifiers")) {
        json::reqArray(*modifiers, "modifiers");
        // One name is added per modifier, even an empty one, so positions match the JSON array.
        for (const Json &modifier : *modifiers)
            item.modifiers.append(optName(json::reqObject(modifier, "modifiers"), "name"));
    }
    item.course = records::optWholeOrNone(j, "course");
    item.firedAt = json::opt<QString>(j, "firedAt");
    item.note = json::opt<QString>(j, "note");
    item.station = json::opt<QString>(j, "station");
    item.type = json::opt<QString>(j, "type");
    item.promotionId = json::opt<QString>(j, "promotionId");
    return item;
}

QString TableTab::Order::ref() const
{
    // The prefix tells an order without an id apart: clientUuid "abc" gives "client:abc".
    return id ? *id : QStringLiteral("client:") + clientUuid;
}

TableTab::Order TableTab::Order::fromJson(const Json &j)
{
    return {
        .id = json::opt<QString>(j, "id"),
        .clientUuid = json::optOr<QString>(j, "clientUuid", {}),
        .total = reqMinor(j, "total"),
        .items = records::reqList<Item>(j, "items"),
    };
}

TableTab::Guest TableTab::Guest::fromJson(const Json &j)
{
    // The guest number is clamped before it is narrowed to int, so 3000000000 becomes 2147483647
    // rather than wrapping.
    return {
        .guest = int(std::clamp<qint64>(json::reqInt(j, "guest"), std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max())),
        .remaining = reqMinor(j, "remaining"),
        .paid = optMinorOrNone(j, "paid"),
    };
}

TableTab TableTab::fromJson(const Json &j)
{
    json::reqObject(j, "tab");
    TableTab tab;
    tab.orders = records::reqList<Order>(j, "orders");
    tab.total = reqMinor(j, "total");
    // An absent prepaid or discount counts as 0, while the total goes through the required reader.
    tab.prepaid = optMinor(j, "prepaid", 0);
    tab.discount = optMinor(j, "discount", 0);
    tab.guests = records::optList<Guest>(j, "guests");
    tab.heldCourse = records::optWholeOrNone(j, "heldCourse");
    tab.openedAt = json::opt<QString>(j, "openedAt");
    tab.guestCount = records::optWholeOrNone(j, "guestCount");
    tab.servedBy = json::optOr<QStringList>(j, "servedBy", {});
    tab.locationName = json::opt<QString>(j, "locationName");
    tab.visitNumber = optTextOrNumber(j, "visitNumber");
    tab.offline = json::optOr<bool>(j, "offline", false);
    return tab;
}

} // namespace velk::core
