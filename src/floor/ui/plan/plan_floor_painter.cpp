/*
 * Fills a rounded slab and rules a grid of thin lines over it, clipped to the slab.
 */
#include "floor/ui/plan/plan_floor_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velk::floor {

void PlanFloorPainter::paint(QPainter &painter, QSizeF box) const
{
    // Stays between 5 and 20 pixels, while the grid step follows the scale freely.
    const double radius = 10 * std::clamp(scale, 0.5, 2.0);
    QPainterPath slab;
    slab.addRoundedRect(QRectF(QPointF(0, 0), box), radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(slab, QColor(0x21, 0x21, 0x26));
    const double step = 40 * scale;
    // Also keeps a scale of 0 from looping for ever, as x and y would not advance.
    if (step >= 6) {
        painter.setClipPath(slab);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(0x29, 0x29, 0x2F), 1));
        for (double x = step; x < box.width(); x += step)
            painter.drawLine(QPointF(x, 0), QPointF(x, box.height()));
        for (double y = step; y < box.height(); y += step)
            painter.drawLine(QPointF(0, y), QPointF(box.width(), y));
    }
    painter.restore();
}

} // namespace velk::floor
