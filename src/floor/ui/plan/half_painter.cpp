/*
 * Traces the arc and the flat edge as one closed path, then fills it and strokes it.
 */
#include "floor/ui/plan/half_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::floor {

void HalfPainter::paint(QPainter &painter, QSizeF box) const
{
    const double w = box.width(), h = box.height();
    QPainterPath path;
    path.moveTo(0, h);
    // Angles run anticlockwise from three o'clock, so -180 from 180 goes over the top to (w, h).
    path.arcTo(QRectF(0, 0, w, 2 * h), 180, -180);
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.setPen(QPen(outline, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

} // namespace velk::floor
