#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

namespace velk::core {

// The location's switches. Read leniently: a switch is on only for JSON true,
// and no value's type is an error here.
struct Capabilities
{
    bool tableService = false;
    bool waiterMode = false;
    bool kdsEnabled = false;
    bool menuScoped = false;
    bool reservationsEnabled = false;
    bool waiterCashEnabled = false;
    bool offlineCloseTab = false;
    bool offlineOps = false;
    bool tipsEnabled = false;
    bool requireTable = false;
    bool payBeforePreparation = false;
    bool ownDeliveryEnabled = false;
    bool roundTotals = false;

    // From the snapshot's `capabilities` value (absent or null allowed): own
    // delivery is on unless the object holds the key with anything but true.
    static Capabilities fromJson(const Json *value);
    // All thirteen off, for callers without a menu.
    static Capabilities none() { return {}; }

    bool operator==(const Capabilities &) const = default;
};

} // namespace velk::core
