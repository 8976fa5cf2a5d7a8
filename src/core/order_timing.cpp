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

} // namespace

OrderTiming OrderTiming::of(const Json &order)
{
    OrderTiming timing;
    if (!order.is_object())
        return timing;
    const auto items = order.find("items");
    if (items != order.end() && items->is_array()) {
        for (const Json &item : *items) {
            if (item.is_object()) // a fraction of a minute is cut off
                timing.expectedMinutes =
                    std::max(timing.expectedMinutes, std::trunc(numberOr(item, "cookTimeMinutes", 0)));
        }
    }
    timing.warningLimit = timing.expectedMinutes * numberOr(order, "warningThresholdPercent", 75) / 100;
    timing.overdueLimit = timing.expectedMinutes * numberOr(order, "overdueThresholdPercent", 100) / 100;
    return timing;
}

} // namespace velk::core
