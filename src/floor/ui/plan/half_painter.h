#pragma once

#include <QColor>
#include <QSizeF>

#include "kit/screen_namespaces.h"

class QPainter;

namespace velk::floor {

// A half disc: the upper half of the ellipse of (0, 0)-(w, 2h), flat along
// the box's bottom edge, its arc touching the top.
struct HalfPainter
{
    QColor fill;
    QColor outline;
    double width = 1;

    void paint(QPainter &painter, QSizeF box) const;

    bool operator==(const HalfPainter &) const = default;
};

} // namespace velk::floor
