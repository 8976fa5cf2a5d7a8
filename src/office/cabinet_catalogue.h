#pragma once

#include "office/cabinet_action.h"
#include "office/cabinet_facts.h"
#include "office/tile_group.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <functional>

namespace velk::office {

// Carries out a tile's action; `label` is the tile's own label, the title of
// a screen that takes one.
using CabinetRun = std::function<void(CabinetAction action, const QString &label)>;

// The office home's tile groups for the facts, in the current language: the
// nine groups in their fixed order, each with the tiles the acting user may
// use, and no group left without a tile. The personal group always comes
// first. A tile's action calls `run` and nothing else.
QList<TileGroup> cabinetGroups(const CabinetFacts &facts, const CabinetRun &run);

// The groups a search keeps: all of them, unchanged, for a query of blanks;
// else a group whose title matches whole, and of any other group only the
// tiles whose label matches, the group dropped when none does. Status lines
// are not searched.
QList<TileGroup> searchCabinetGroups(const QList<TileGroup> &groups, const QString &query);

// Where the office home's orders button leads; none hides it.
enum class OrdersDestination { None, Till, WaiterTables };
OrdersDestination ordersDestination(const CabinetFacts &facts);

} // namespace velk::office
