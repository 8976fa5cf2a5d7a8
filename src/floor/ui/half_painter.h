#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

namespace velk::inline ui {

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

} // namespace velk::inline ui
