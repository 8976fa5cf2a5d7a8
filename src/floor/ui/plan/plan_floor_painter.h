#pragma once

#include <QSizeF>

#include "kit/screen_namespaces.h"

class QPainter;

namespace velk::floor {

// The plan's floor: a dark rounded slab with a 40-unit grid counted from
// its top-left corner (no grid once its lines would be under 6 pixels
// apart).
struct PlanFloorPainter
{
    double scale = 1;

    void paint(QPainter &painter, QSizeF box) const;

    bool operator==(const PlanFloorPainter &) const = default;
};

} // namespace velk::floor
