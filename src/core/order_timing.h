#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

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

    static OrderTiming of(const Json &order);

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
