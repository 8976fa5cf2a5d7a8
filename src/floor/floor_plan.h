#pragma once

#include "core/json.h"
#include "core/menu/menu_floor.h"
#include "floor/table_colors.h"
#include "platform/namespaces.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTransform>

#include <optional>

// The small vocabulary of the floor plan. The plan view, the table and decor
// shapes, the tables screen, the till's table picker and the floor editor all
// take these rules from here and never work them out again.
//
// A hall is the `zone` text of its tables and objects; no zone is the unnamed
// hall "". Hall names compare exactly, case and spaces included. Plan
// coordinates are whole plan units on a 1000 x 700 canvas per hall; rotations
// are whole degrees, clockwise on screen, about the item's centre.

namespace velk::floor {

// What a table means to the person looking at it. Compared only, never
// stored, sent or ordered.
enum class TableState { Free, Mine, Others, Ready, Late, Precheck };

// The drawing class of a decor object. Compared only.
enum class DecorStyle { Bar, Column, Door, Image, Label, Plant, Solid, Wall, Window, Zone };

// The state of a table from its summary row (nullptr: the table has no row,
// so it is free), for the viewer `userId`. The first rule that holds decides:
// bill asked for, then kitchen late, then kitchen ready, then another
// waiter's table; a busy table without a waiter is the viewer's own. A row
// that is not a JSON object counts as no row.
TableState tableStateOf(const Json *row, const QString &userId);

TableColors tableColors(TableState state);

// Every hall once, tables' halls first, in order of first appearance; empty
// only without tables and objects.
QStringList hallKeys(const QList<MenuTable> &tables, const QList<FloorObject> &objects);

// The hall of a table or an object: its zone, or "" without one.
QString hallOf(const MenuTable &table);
QString hallOf(const FloorObject &object);

// An object shows in its own hall; one without a zone shows in the unnamed
// hall and also in the first hall of `halls` (so decor drawn before halls
// existed still appears). Tables have no such rule: compare hallOf().
bool objectInHall(const FloorObject &object, const QString &hall, const QStringList &halls);

// The plan area that holds every rectangle with a 30-unit margin, never left
// of or above 0 and not limited on the right or below; the whole 1000 x 700
// canvas for an empty list.
QRectF planBounds(const QList<QRectF> &rects);

// The upright rectangle that holds `rect` turned by `degrees` about its
// centre: same centre, finite for any whole number of degrees.
QRectF rotatedBounds(const QRectF &rect, int degrees);

// The turn of a drawn item about the centre of its box, the box itself left
// as it is (the drawing may reach outside it); identity for no turn.
QTransform rotatedOnPlan(int degrees, const QRectF &box);

DecorStyle decorStyleOf(const FloorObject &object);

// The drawing layer, 0 to 5: lower layers are drawn first.
int decorLayer(const FloorObject &object);

// "#RRGGBB" in either case as an opaque colour; anything else is nothing.
std::optional<QColor> parseHex(QStringView text);

} // namespace velk::floor
