#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include "platform/namespaces.h"

namespace velk::floor {

// One chair beside a table, in plan units inside the table's own box (its
// top-left corner is 0, 0): the centre of the chair, its width along the
// table's edge and its turn in radians, 0 when its back faces up.
struct ChairPlace
{
    QPointF centre;
    double width = 0;
    double angle = 0;
};

// Chair sizes, in plan units: depth, widest chair, gap to the table's edge.
inline constexpr double kChairDepth = 11;
inline constexpr double kChairMaxWidth = 26;
inline constexpr double kChairGap = 3;
// How far a table's chairs stand out of its box on every side.
inline constexpr double kChairReach = kChairGap + kChairDepth;
// More seats than this still draw this many chairs.
inline constexpr int kMostChairs = 16;

// The chairs of a table of `seats` seats whose box is `box` plan units.
// A round table seats them evenly, the first at the top and the rest
// clockwise; a rectangular one along its long sides, with chairs at its ends
// only where the long sides run out of room (and one per side on a near
// square table of four).
QList<ChairPlace> chairPlaces(int seats, bool round, QSizeF box);

} // namespace velk::floor
