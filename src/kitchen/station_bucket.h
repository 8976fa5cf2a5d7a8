#pragma once

#include "core/menu/kitchen_station_config.h"
#include "kitchen/kitchen_line.h"
#include "platform/namespaces.h"

#include <QList>

#include <optional>

namespace velk::kitchen {

// The lines one ticket carries: a station's, or with no station the
// default bucket's, which prints on the till's own printer.
struct StationBucket
{
    std::optional<KitchenStationConfig> config;
    QList<KitchenLine> lines;
};

} // namespace velk::kitchen
