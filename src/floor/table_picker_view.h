#pragma once

#include "core/menu/menu_floor.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::floor {

// What the till's table picker shows for the menu's tables and decor and the
// hall the cashier chose: the halls for the rail, the current one, whether
// it is drawn on a plan, and the tables offered as plain buttons.
struct TablePickerView
{
    QStringList halls;
    QString current; // "" for the unnamed hall, also when there is no hall
    // At least one of the hall's tables has a place on the plan.
    bool onPlan = false;
    QList<MenuTable> hallTables;
    QList<FloorObject> hallObjects;
    // The hall's tables without a place when it is on a plan, else all of
    // them; in the menu's order.
    QList<MenuTable> buttons;

    // `selected`: the hall chosen (none before any); one no longer on the
    // menu gives way to the first hall.
    static TablePickerView of(const QList<MenuTable> &tables, const QList<FloorObject> &objects,
                              const std::optional<QString> &selected);
};

} // namespace velk::floor
