/*
 * Draws the floor editor's background grid through a kept pixmap: paint() renders the grid again
 * only when the scale or the device pixel ratio differs from the last call, and otherwise just
 * copies the pixmap.
 */
#include "floor/ui/editor/floor_grid_painter.h"

#include "floor/editor/floor_document.h"

#include <QPainter>

namespace velk::floor {

namespace {

constexpr int kGridStep = 20;

void drawEditorGrid(QPainter &painter, double s)
{
    const double width = FloorDocument::kPlanWidth * s;
    const double height = FloorDocument::kPlanHeight * s;
    painter.fillRect(QRectF(0, 0, width, height), QColor(0x1E, 0x1E, 0x21));
    const QColor major(0x34, 0x34, 0x3A), minor(0x2A, 0x2A, 0x2E);
    // The loop walks plan units and scales only the end points, so lines keep their places at any
    // zoom: x = 100 gets the brighter pen, x = 120 the dimmer one.
    for (int x = 0; x <= int(FloorDocument::kPlanWidth); x += kGridStep) {
        painter.setPen(QPen(x % 100 == 0 ? major : minor, 1));
        painter.drawLine(QPointF(x * s, 0), QPointF(x * s, height));
    }
    for (int y = 0; y <= int(FloorDocument::kPlanHeight); y += kGridStep) {
        painter.setPen(QPen(y % 100 == 0 ? major : minor, 1));
        painter.drawLine(QPointF(0, y * s), QPointF(width, y * s));
    }
    painter.setPen(QPen(QColor(0x45, 0x45, 0x4C), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0, 0, width, height));
}

} // namespace

void FloorGridPainter::paint(QPainter &painter, double scale, double pixelRatio)
{
    // The outline's half width reaches past the canvas.
    constexpr double kRoom = 1;
    if (m_cache.isNull() || m_scale != scale || m_ratio != pixelRatio) {
        const QSizeF size(FloorDocument::kPlanWidth * scale + 2 * kRoom,
                          FloorDocument::kPlanHeight * scale + 2 * kRoom);
        // The pixmap is sized in device pixels but painted in logical units: a 400-wide area at
        // ratio 2 takes 800 pixels. The ratio must be set before a painter opens on it.
        m_cache = QPixmap((size * pixelRatio).toSize());
        m_cache.setDevicePixelRatio(pixelRatio);
        m_cache.fill(Qt::transparent);
        QPainter into(&m_cache);
        into.translate(kRoom, kRoom);
        drawEditorGrid(into, scale);
        m_scale = scale;
        m_ratio = pixelRatio;
    }
    // Undoes the translation above, so the plan's corner lands on the caller's origin.
    painter.drawPixmap(QPointF(-kRoom, -kRoom), m_cache);
}

} // namespace velk::floor
