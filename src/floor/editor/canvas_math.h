#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "platform/namespaces.h"

namespace velk::floor {

struct EItem;

// The arithmetic of the floor editor's canvas, in plan units (1000 x 700 per
// hall). The widgets only convert pixels and call these.
namespace canvas {

// Pixels per plan unit for the space inside the canvas margin.
double scaleFor(const QSizeF &inner);

// The offset the whole selection can move by: every placed item's box, in
// order, narrows it to stay on the plan, so the selection moves rigidly and
// stops at the first edge any box reaches. A box that no longer fits the
// plan stops the move altogether. Rotated items are held by their unrotated box.
QPointF clampedOffset(const QList<EItem *> &items, QPointF offset);
// Adds the offset to every placed item.
void moveBy(const QList<EItem *> &items, QPointF offset);

// value / 10 rounded half away from zero, times 10.
double snapTo(double value);
// The release of a drag: position and size on the 10-unit grid, at least 40
// for a table and 10 for an object, position kept on the plan with the size
// from before. A table off the plan is left alone.
void snap(EItem &item);

// The corner handle dragged by `offset` in the item's own (unrotated) frame:
// the new size (at least 40 for a table, 6 for an object, square for round
// ones) with the item's own top-left corner kept where it is drawn.
void resize(EItem &item, QPointF offset, int degrees);

// The handle's angle for a pointer at `fromCentre`: 0 straight above,
// clockwise; within 3 degrees of a quarter turn it is that quarter, else the
// nearest 45 (with Shift) or 5 degrees. Not yet brought into 0..359.
int rotationAngle(QPointF fromCentre, bool shift);
int rotationAngle(double rawDegrees, bool shift);
// Any whole degrees as 0..359.
int normalized(int degrees);

// The vector turned clockwise by the item's rotation, and back.
QPointF rotate(QPointF vector, int degrees);
QPointF unrotate(QPointF vector, int degrees);

// A marquee takes an item whose rotated bounds overlap it on both axes;
// touching edges do not count.
bool marqueeTakes(const QRectF &marquee, const EItem &item);

} // namespace canvas

} // namespace velk::floor
