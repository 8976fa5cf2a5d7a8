/*
 * Draws the chairs that chairPlaces() returns for a table: the pixel box is divided by the scale
 * to get plan units, and each chair's centre, width and depth is multiplied back into pixels
 * before its outline is moved and turned into place.
 */
#include "floor/ui/plan/chairs_painter.h"

#include "floor/chair_place.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace velk::floor {

namespace {

// A chair centred on 0, 0, its back up: the back's corners rounder than the
// seat's front.
QPainterPath chairPath(double width, double depth)
{
    const double back = 0.55 * depth;
    const double front = 0.2 * depth;
    const double l = -width / 2, r = width / 2, t = -depth / 2, b = depth / 2;
    QPainterPath path;
    path.moveTo(l + back, t);
    path.lineTo(r - back, t);
    path.quadTo(r, t, r, t + back);
    path.lineTo(r, b - front);
    path.quadTo(r, b, r - front, b);
    path.lineTo(l + front, b);
    path.quadTo(l, b, l, b - front);
    path.lineTo(l, t + back);
    path.quadTo(l, t, l + back, t);
    path.closeSubpath();
    return path;
}

} // namespace

void ChairsPainter::paint(QPainter &painter, QSizeF box) const
{
    // The division below needs a scale above zero.
    if (scale <= 0)
        return;
    const QList<ChairPlace> chairs = chairPlaces(seats, round, box / scale);
    if (chairs.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The chair's measures are scaled, not the painter, so the scale does not thicken this
    // outline.
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    for (const ChairPlace &chair : chairs) {
        painter.save();
        painter.translate(chair.centre * scale);
        painter.rotate(qRadiansToDegrees(chair.angle));
        painter.drawPath(chairPath(chair.width * scale, kChairDepth * scale));
        painter.restore();
    }
    painter.restore();
}

} // namespace velk::floor
