#pragma once

#include "core/json.h"
#include "core/menu/menu_floor.h"
#include "core/table_floor_summary.h"
#include "floor/floor_plan.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <optional>

namespace velk::floor {

// Everything one table of the plan is drawn from.
struct TableShapeArgs
{
    MenuTable table;
    double scale = 1;
    std::optional<Json> row; // none: a free table
    TableState state = TableState::Free;
    QString currency;
    bool dimmed = false;
    bool selected = false;
    std::optional<TableReservation> reservation;
    bool pressed = false;
};

} // namespace velk::floor
