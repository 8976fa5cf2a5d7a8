#pragma once

#include "core/menu/kitchen_station_config.h"
#include "platform/namespaces.h"

#include <optional>

namespace velk::kitchen {

// What the station form closes with: the station to save, or the delete
// confirmed (no station).
struct StationResult
{
    std::optional<core::KitchenStationConfig> config;
    bool deleted = false;
};

} // namespace velk::kitchen
