/*
 * Turns an order's JSON into limits in minutes and separately measures the order's age at a given
 * moment. Both forms of `of` look for the largest cook time, starting from 0, and hand it to
 * limitsOf, so they differ only in the items they look at. An order that is not an object gives a
 * default timing, whose zero expected time keeps both late checks false.
 */
#include "core/order_timing.h"

#include <cmath>

namespace velk::core {

namespace {

// A number of the order, or the fallback when it is absent or not a number.
double numberOr(const Json &object, const char *key, double fallback)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

// With 20 expected minutes and no percentages in the order, the warning starts at 20 * 75 / 100 =
// 15 and overdue at 20.
OrderTiming limitsOf(const Json &order, double expected)
{
    OrderTiming timing;
    timing.expectedMinutes = expected;
    timing.warningLimit = expected * numberOr(order, "warningThresholdPercent", 75) / 100;
    timing.overdueLimit = expected * numberOr(order, "overdueThresholdPercent", 100) / 100;
    return timing;
}

// A fraction of a minute is cut off.
double cookMinutes(const Json &item)
{
    // 7.9 counts as 7; an item that is not an object counts as 0 and so never raises the maximum.
    return item.is_object() ? std::trunc(numberOr(item, "cookTimeMinutes", 0)) : 0;
}

} // namespace

OrderTiming OrderTiming::of(const Json &order)
{
    if (!order.is_object())
        return {};
    double expected = 0;
    const auto items = order.find("items");
    if (items != order.end() && items->is_array()) {
        for (const Json &item : *items)
            expected = std::max(expected, cookMinutes(item));
    }
    return limitsOf(order, expected);
}

OrderTiming OrderTiming::of(const Json &order, const QList<const Json *> &items)
{
    if (!order.is_object())
        return {};
    double expected = 0;
    // A null pointer in the list counts as 0 minutes.
    for (const Json *item : items)
        expected = std::max(expected, item ? cookMinutes(*item) : 0);
    return limitsOf(order, expected);
}

QDateTime OrderTiming::createdAt(const Json &order)
{
    if (!order.is_object())
        return {};
    const auto at = order.find("createdAt");
    if (at == order.end() || !at->is_string())
        return {};
    return QDateTime::fromString(json::toText(*at), Qt::ISODateWithMs);
}

double OrderTiming::elapsedMinutes(const Json &order, const QDateTime &now)
{
    const QDateTime created = createdAt(order);
    // 90000 ms give 1.5. The result is negative when `createdAt` lies after `now`.
    return created.isValid() ? double(created.msecsTo(now)) / 60000.0 : 0;
}

} // namespace velk::core
