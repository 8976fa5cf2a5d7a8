/*
 * Reads the floor plan's picture reference and size from a JSON object, with 0 for a size that was
 * not sent.
 */
#include "core/menu/floor_image.h"

#include "core/menu/record_reading.h"

namespace velk::core {

FloorImage FloorImage::fromJson(const Json &j)
{
    json::reqObject(j, "floor image");
    return {
        .image = json::req<QString>(j, "image"),
        .width = records::optWhole(j, "width", 0),
        .height = records::optWhole(j, "height", 0),
    };
}

} // namespace velk::core
