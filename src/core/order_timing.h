#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QList>

namespace velk::core {

// How long an order should take and when it turns late: the expected time is
// its slowest item's cook time, the warning and the overdue limits are the
// order's percentages of it (75 and 100 when it carries none). An order
// expected to take no time never turns late.
struct OrderTiming
{
    double expectedMinutes = 0;
    double warningLimit = 0; // minutes
    double overdueLimit = 0; // minutes

    // Over all the order's items.
    static OrderTiming of(const Json &order);
    // Over the given items of the order only (the kitchen's dishes of a
    // station); the percentages are still the order's.
    static OrderTiming of(const Json &order, const QList<const Json *> &items);

    // Minutes (with their fraction) from the order's `createdAt` to `now`;
    // 0 when it has no readable `createdAt`.
    static double elapsedMinutes(const Json &order, const QDateTime &now);
    // The order's `createdAt`, invalid when missing or unreadable.
    static QDateTime createdAt(const Json &order);

    bool overdue(double elapsedMinutes) const
    {
        return expectedMinutes > 0 && elapsedMinutes >= overdueLimit;
    }
    bool warning(double elapsedMinutes) const
    {
        return expectedMinutes > 0 && !overdue(elapsedMinutes) && elapsedMinutes >= warningLimit;
    }
};

} // namespace velk::core
