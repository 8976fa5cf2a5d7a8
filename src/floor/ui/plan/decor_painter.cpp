/*
 * Draws decor symbols from plain rectangles, lines, arcs and ellipses, in pixels from the box's
 * top-left corner. DecorPainter::paint() picks one helper by style and wraps it in save and
 * restore, so the helpers may change pen and brush freely; the selection outline follows with a
 * saved state of its own. Shapes follow the box, while line widths follow the scale down to a
 * fixed minimum.
 */
#include "floor/ui/plan/decor_painter.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace velk::floor {

namespace {

const QColor kGlass(0x1B, 0x2A, 0x33);
const QColor kGlazing(0x7D, 0xD3, 0xFC);
const QColor kFrame(0x8A, 0x8A, 0x94);
const QColor kOpening(0x21, 0x21, 0x26);
const QColor kJamb(0x6A, 0x6A, 0x74);
const QColor kLeaf(0xC9, 0xA2, 0x7A);
const QColor kStem(0x8B, 0x5E, 0x3C);
const QColor kLeaves[] = {QColor(0x2F, 0x85, 0x5A), QColor(0x38, 0xA1, 0x69), QColor(0x48, 0xBB, 0x78)};

void paintWindow(QPainter &painter, double w, double h, double s)
{
    painter.fillRect(QRectF(0, 0, w, h), kGlass);
    const bool wide = w >= h;
    // At a scale of 0.5 the lines would be 0.8 wide; the minimum of 1 keeps them from fading.
    painter.setPen(QPen(kGlazing, std::max(1.6 * s, 1.0)));
    for (const double share : {0.3, 0.7}) {
        if (wide)
            painter.drawLine(QPointF(0, h * share), QPointF(w, h * share));
        else
            painter.drawLine(QPointF(w * share, 0), QPointF(w * share, h));
    }
    if (wide) {
        // Each frame end takes at most a sixth of the length, so a short window keeps glass
        // between them: 12 long at scale 1 gives ends of 2, not 4.
        const double end = std::min(4 * s, w / 6);
        painter.fillRect(QRectF(0, 0, end, h), kFrame);
        painter.fillRect(QRectF(w - end, 0, end, h), kFrame);
    } else {
        const double end = std::min(4 * s, h / 6);
        painter.fillRect(QRectF(0, 0, w, end), kFrame);
        painter.fillRect(QRectF(0, h - end, w, end), kFrame);
    }
}

// A door in a horizontal wall: the leaf hangs open below the opening and
// its swing runs back to the far jamb.
void paintDoor(QPainter &painter, double w, double h, double s)
{
    painter.fillRect(QRectF(0, 0, w, h), kOpening);
    const double b = std::min(4 * s, w / 6);
    painter.fillRect(QRectF(0, 0, b, h), kJamb);
    painter.fillRect(QRectF(w - b, 0, b, h), kJamb);
    // With w = 60 at scale 1 the jambs are 4 wide and the radius is 52. The leaf and its arc reach
    // that far below the box, so a clip to the box would cut them off.
    const double radius = w - 2 * b;
    painter.setPen(QPen(kLeaf, std::max(2.2 * s, 1.2), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(b, h), QPointF(b, h + radius));
    QColor swing = kLeaf;
    swing.setAlphaF(0.6f);
    painter.setPen(QPen(swing, std::max(1.2 * s, 1.0)));
    painter.setBrush(Qt::NoBrush);
    // From the far jamb at the bottom edge (angle 0) round to the leaf's end
    // (a quarter turn clockwise on screen).
    painter.drawArc(QRectF(b - radius, h - radius, 2 * radius, 2 * radius), 0, -90 * 16);
}

void paintPlant(QPainter &painter, double w, double h, double s)
{
    const double r = std::min(w, h) / 2;
    const QPointF c(w / 2, h / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 89));
    painter.drawEllipse(c + QPointF(0, 2 * s), 0.92 * r, 0.92 * r);
    struct Ring
    {
        int leaves;
        double length;
        double turn;
    };
    // Leaves start at the centre and reach out by their length: with r = 20, seven of 19, then
    // five of 12 over them, turned by a further 0.4 radians.
    const Ring rings[] = {{7, 0.95 * r, 0}, {5, 0.6 * r, 0.4}};
    for (int ring = 0; ring < 2; ++ring) {
        const Ring &it = rings[ring];
        for (int j = 0; j < it.leaves; ++j) {
            painter.save();
            painter.translate(c);
            painter.rotate(qRadiansToDegrees(2 * M_PI * j / it.leaves + it.turn));
            painter.setBrush(kLeaves[(ring + j) % 3]);
            painter.drawEllipse(QRectF(0, -0.2 * it.length, it.length, 0.4 * it.length));
            painter.restore();
        }
    }
    painter.setBrush(kStem);
    painter.drawEllipse(c, 0.18 * r, 0.18 * r);
}

} // namespace

void DecorPainter::paint(QPainter &painter, QSizeF box) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (style) {
    case DecorStyle::Window:
        paintWindow(painter, box.width(), box.height(), scale);
        break;
    case DecorStyle::Door:
        paintDoor(painter, box.width(), box.height(), scale);
        break;
    case DecorStyle::Plant:
        paintPlant(painter, box.width(), box.height(), scale);
        break;
    default:
        break;
    }
    painter.restore();
    if (selected)
        paintSelection(painter, box);
}

void paintSelection(QPainter &painter, QSizeF box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x0A, 0x84, 0xFF), 2));
    painter.setBrush(Qt::NoBrush);
    // The two adjustments leave the rectangle 1 outside the box; the pen of 2 straddles it and
    // covers the band from 0 to 2 outside.
    painter.drawRect(QRectF(QPointF(0, 0), box).adjusted(-2, -2, 2, 2).adjusted(1, 1, -1, -1));
    painter.restore();
}

} // namespace velk::floor
