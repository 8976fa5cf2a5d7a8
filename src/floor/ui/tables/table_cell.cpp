/*
 * Paints a grid cell in one of two forms, chosen by whether m_fill holds a colour. With a fill it
 * shows the elided name; without one it shows an outline and a plus, and the name is kept but not
 * drawn. Being tappable changes the cursor, the pressed shade and the plus's colour, not whether
 * clicked is emitted.
 */
#include "floor/ui/tables/table_cell.h"

#include "floor/ui/tables/floor_glyphs.h"
#include "kit/fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::floor {

TableCell::TableCell(QWidget *parent)
    : QAbstractButton(parent)
{
    kit::setFont(this, 15, 700);
}

void TableCell::setData(const QString &name, std::optional<QColor> fill, QColor textColour, bool tappable)
{
    if (name == text() && fill == m_fill && textColour == m_text && tappable == m_tappable)
        return;
    setText(name);
    m_fill = fill;
    m_text = textColour;
    m_tappable = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void TableCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the 1 px outline on pixel centres, so its straight edges stay
    // sharp under antialiasing and inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    if (m_fill) {
        painter.fillPath(shape, *m_fill);
        if (isDown() && m_tappable)
            painter.fillPath(shape, QColor(255, 255, 255, 38));
        painter.setPen(m_text);
        painter.setFont(font());
        const QRect room = rect().adjusted(4, 0, -4, 0);
        painter.drawText(room, Qt::AlignCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
        // Ends the filled form here, so neither the outline nor the plus is drawn over the name.
        return;
    }
    painter.strokePath(shape, QPen(QColor(0x55, 0x55, 0x5C), 1));
    if (isDown() && m_tappable)
        painter.fillPath(shape, QColor(255, 255, 255, 38));
    painter.setFont(kit::iconFont(24));
    painter.setPen(m_tappable ? QColor(0xEB, 0xEB, 0xF5) : QColor(0x55, 0x55, 0x5C));
    painter.drawText(rect(), Qt::AlignCenter, QString(floorGlyph::addCircle));
}

} // namespace velk::floor
