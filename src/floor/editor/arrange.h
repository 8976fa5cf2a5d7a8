#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include "platform/namespaces.h"

namespace velk::floor {

struct EItem;

// Lining up the floor editor's selection, in plan units. Items take part by
// their rotated bounds (the rectangle around them as drawn); positions that
// come out are neither snapped to the grid nor kept on the plan: a later
// drag snaps them.
namespace arrange {

enum class Align { Left, CenterH, Right, Top, Middle, Bottom };

// Adds the offset to an object's or a placed table's position; a table off
// the plan is left alone.
void shift(EItem &item, QPointF offset);
// The items with a box, two or more, brought to one edge or centre line of
// the rectangle around them all; fewer move nothing.
void align(const QList<EItem *> &items, Align kind);
// The items with a box, three or more, spaced with equal gaps between their
// bounds along one axis; the first and the last keep their places. A
// negative gap (bounds wider than the span) overlaps them evenly.
void distribute(const QList<EItem *> &items, bool horizontal);

// An underlay picture's size on the plan: its proportions kept, touching the
// plan's top-left corner and inside it; a side under 1 counts as no size,
// which fills the plan.
QSizeF underlayFit(int width, int height);

} // namespace arrange

} // namespace velk::floor
