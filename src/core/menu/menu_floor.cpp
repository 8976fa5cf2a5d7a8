/*
 * Reads the tables and the decor of the floor plan from their JSON records. A table must have an
 * id and a name, while a decor object has no required key and can be made of defaults alone.
 */
#include "core/menu/menu_floor.h"

#include "core/menu/record_reading.h"

namespace velk::core {

MenuTable MenuTable::fromJson(const Json &j)
{
    // A table without `x` or `y` keeps them empty, so it can be told from one placed at 0. An
    // absent `shape`, or one other than exactly "circle", gives a table that isn't round.
    return {
        .id = json::req<QString>(j, "id"),
        .name = json::req<QString>(j, "name"),
        .zone = json::opt<QString>(j, "zone"),
        .seats = records::optWhole(j, "seats", 2),
        .x = records::optWholeOrNone(j, "x"),
        .y = records::optWholeOrNone(j, "y"),
        .width = records::optWhole(j, "width", 90),
        .height = records::optWhole(j, "height", 90),
        .round = json::opt<QString>(j, "shape") == QStringLiteral("circle"),
        .fontSize = records::optWholeOrNone(j, "fontSize"),
        .rotation = records::optWhole(j, "rotation", 0),
    };
}

FloorObject FloorObject::fromJson(const Json &j)
{
    // Here a missing position becomes 0, unlike a table's. `textRotation` stays empty when absent,
    // which keeps it distinct from a label turned by 0.
    return {
        .zone = json::opt<QString>(j, "zone"),
        .kind = json::optOr<QString>(j, "kind", QStringLiteral("rect")),
        .label = json::opt<QString>(j, "label"),
        .x = records::optWhole(j, "x", 0),
        .y = records::optWhole(j, "y", 0),
        .width = records::optWhole(j, "width", 100),
        .height = records::optWhole(j, "height", 100),
        .color = json::opt<QString>(j, "color"),
        .fontSize = records::optWholeOrNone(j, "fontSize"),
        .rotation = records::optWhole(j, "rotation", 0),
        .textRotation = records::optWholeOrNone(j, "textRotation"),
        .image = json::opt<QString>(j, "image"),
    };
}

} // namespace velk::core
