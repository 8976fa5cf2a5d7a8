#pragma once

#include "core/json.h"
#include "core/menu/capabilities.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

namespace velk::core {
struct RosterUser;
} // namespace velk::core

namespace velk::floor {

// What can be done with a busy table, in the order the sheet lists them.
enum class TableAction {
    addToOrder,
    nextCourse,
    precheck,
    moveItem,
    mergeTable,
    splitByGuest,
    closeBill,
    waiterCash
};

// The action's text in the interface language.
QString tableActionText(TableAction action);

// The sheet of a busy table: "close the bill" first once a guest bill was
// asked for and the user may take payment; paying actions only for those who
// may; the waiter's cash only where the location allows it and the user has
// its right. Moving and merging check their right when chosen.
QList<TableAction> tableActions(const RosterUser &user, const Json &row, const Capabilities &capabilities);

} // namespace velk::floor
