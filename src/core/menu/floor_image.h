#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::core {

// The floor plan's underlay picture as the service stored it.
struct FloorImage
{
    QString image; // the stored picture's reference
    int width = 0; // pixels; 0 when the service did not say
    int height = 0;

    // `image` must be a text; the sizes are any numbers, fraction dropped.
    static FloorImage fromJson(const Json &j);
};

} // namespace velk::core
