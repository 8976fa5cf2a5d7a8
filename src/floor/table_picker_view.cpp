/*
 * Works out what the table picker shows for one hall. The steps build on each other: the halls
 * give the current one, that selects the tables, and whether one of them has a place decides which
 * become buttons.
 */
#include "floor/table_picker_view.h"

#include "floor/floor_plan.h"

#include <algorithm>

namespace velk::floor {

TablePickerView TablePickerView::of(const QList<MenuTable> &tables, const QList<FloorObject> &objects,
                                    const std::optional<QString> &selected)
{
    TablePickerView view;
    view.halls = hallKeys(tables, objects);
    if (selected && view.halls.contains(*selected))
        view.current = *selected;
    else if (!view.halls.isEmpty())
        view.current = view.halls.first();
    for (const MenuTable &table : tables) {
        if (hallOf(table) == view.current)
            view.hallTables.append(table);
    }
    // Both coordinates are needed; a table with only one goes to the buttons.
    const auto placed = [](const MenuTable &table) { return table.x && table.y; };
    view.onPlan = std::any_of(view.hallTables.begin(), view.hallTables.end(), placed);
    for (const MenuTable &table : view.hallTables) {
        if (!view.onPlan || !placed(table))
            view.buttons.append(table);
    }
    for (const FloorObject &object : objects) {
        if (objectInHall(object, view.current, view.halls))
            view.hallObjects.append(object);
    }
    return view;
}

} // namespace velk::floor
