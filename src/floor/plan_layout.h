#pragma once

#include "core/menu/menu_floor.h"
#include "platform/namespaces.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>

namespace velk::floor {

// Where a hall's plan goes in a viewport: the objects drawn (by layer, the
// pictures never), the placed tables, the plan rectangle they span, the
// fitted scale and the drawing box centred in the viewport.
struct PlanLayout
{
    QList<FloorObject> objects; // layers 1 to 5, each in the given order
    QList<MenuTable> tables;    // the placed ones, in the given order
    QRectF plan;                // plan units
    double scale = 0;           // pixels per plan unit
    QRectF box;                 // the drawing, in viewport pixels

    static PlanLayout of(const QList<MenuTable> &tables, const QList<FloorObject> &objects, QSizeF viewport);

    // An item's box inside the drawing box, in pixels (before its turn).
    QRectF itemBox(int x, int y, int width, int height) const;
};

// Zoom limits of the plan views.
inline constexpr double kPlanMinZoom = 1;
inline constexpr double kPlanMaxZoom = 6;

// The zoom of a pan-and-zoom matrix: its largest axis scale.
double zoomOf(const QTransform &matrix);

// The matrix zoomed to `target` (kept within the limits) about `focal`, a
// viewport point that stays put; at zoom 1 or less, no zoom and no pan.
QTransform zoomedTo(const QTransform &matrix, double target, QPointF focal);

// The matrix moved back so that the zoomed drawing still covers the whole
// viewport: at zoom 1 it cannot move at all.
QTransform coveringPan(const QTransform &matrix, QSizeF viewport);

} // namespace velk::floor
