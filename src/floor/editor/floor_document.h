#pragma once

#include "core/json.h"
#include "core/menu/menu_floor.h"
#include "floor/editor/e_obj.h"
#include "floor/editor/e_table.h"
#include "platform/namespaces.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

namespace velk::floor {

// The floor editor's document: the halls, tables and decor of one location
// as they are being edited, and what a save sends. A hall is only a name: the
// zone of its items; one without items lives only here. The zone of every
// item is always one of `halls`.
//
// Copies share nothing (copy()): the undo history keeps whole documents,
// and restoring one copies its records again.
struct FloorDocument
{
    static constexpr double kPlanWidth = 1000;
    static constexpr double kPlanHeight = 700;

    QList<std::shared_ptr<ETable>> tables;
    QList<std::shared_ptr<EObj>> objects;
    QStringList halls{QString()}; // tab order; never empty
    QStringList deletedTableIds;  // saved tables deleted since the load
    QString currentHall;          // always one of halls

    // The menu's plan; an object without a zone goes to the first hall.
    // Keeps the current hall when it is still there.
    void load(const QList<MenuTable> &menuTables, const QList<FloorObject> &menuObjects);
    FloorDocument copy() const;

    // Largest trailing number of any table's name, plus 1; 1 without one.
    quint64 nextNumber() const;
    // The first free top-left corner on the 20-unit raster of the current
    // hall, 10 units clear of everything there and of the chairs of its
    // tables; (20, 20) when none is free. A table of `seats` keeps its own
    // chairs clear too.
    QPointF freeSpot(double width, double height, int seats = 0) const;
    // The unrotated rectangles of the current hall: placed tables, then objects.
    QList<QRectF> hallBoxes() const;
    // The current hall's items, bottom to top: pictures, the other objects
    // by drawing layer, then the placed tables.
    QList<EItem *> hallItems() const;

    // Appends a new table at the current hall's free spot, named
    // `tableWord` and the next number.
    ETable *addTable(bool round, const QString &tableWord);
    // Removes the hall with its items (saved tables' ids to deletedTableIds)
    // and makes the first hall current.
    void removeHall(const QString &hall);
    // Gives the hall's items and its tab the new name.
    void renameHall(const QString &from, const QString &to);

    // The PUT body: userId, tables, deletedTableIds, objects, items hall by
    // hall in hall order. Names are trimmed; empty ones become `tableWord`
    // and consecutive free numbers.
    Json saveBody(const QString &userId, const QString &tableWord) const;
    // The items in the order a save sends them.
    QList<ETable *> tablesInHallOrder() const;
    QList<EObj *> objectsInHallOrder() const;
};

} // namespace velk::floor
