/*
 * Copies tables between MenuTable and the editor's ETable, rounding positions and sizes to whole
 * units on the way out. Being off the plan survives both directions as missing coordinates.
 */
#include "floor/editor/e_table.h"

namespace velk::floor {

MenuTable ETable::view() const
{
    MenuTable out;
    // A table without an id leaves with an empty one.
    out.id = id.value_or(QString());
    out.name = name;
    out.zone = zone;
    out.seats = seats;
    // Left unset rather than 0, which would place the table in the corner.
    if (x)
        out.x = planUnits(*x);
    if (y)
        out.y = planUnits(*y);
    out.width = planUnits(width);
    out.height = planUnits(height);
    out.round = round;
    out.fontSize = fontSize;
    out.rotation = rotation;
    return out;
}

std::shared_ptr<ETable> ETable::of(const MenuTable &table)
{
    auto out = std::make_shared<ETable>();
    out->id = table.id;
    out->name = table.name;
    // No zone and the unnamed hall become the same here, so view() gives "" for both.
    out->zone = table.zone.value_or(QString());
    out->seats = table.seats;
    // A table is on the plan with both coordinates or not at all.
    if (table.x && table.y) {
        out->x = *table.x;
        out->y = *table.y;
    }
    out->width = table.width;
    out->height = table.height;
    out->round = table.round;
    out->fontSize = table.fontSize;
    out->rotation = table.rotation;
    return out;
}

} // namespace velk::floor
