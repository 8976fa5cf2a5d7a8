#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::till {

// One button of the till's bottom bar as the till works it out: which action,
// its label, whether it reacts, its badge and whether it is drawn held down.
struct TillBarButton
{
    enum class Action {
        Check,
        Orders,
        Tables,
        Parked,
        Priority,
        Kitchen,
        Prepay,
        Delivery,
        Banquet,
        PreCheck,
        Reprint,
        Tools,
        More
    };
    Action action = Action::Orders;
    QString label;
    bool enabled = true;
    int badge = 0; // shown above 0
    bool active = false;

    bool operator==(const TillBarButton &) const = default;
};

} // namespace velk::till
