/*
 * Paints one waiter's tile: the table count in a fixed box at the leading edge, the name above the
 * amount in the remaining width. setData stores the values, the name as the button's own text, and
 * requests a repaint. paintEvent draws from those values and from the current size, layout
 * direction and pressed state.
 */
#include "floor/ui/tables/waiter_tile.h"

#include "floor/ui/tables/figures_text.h"
#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::floor {

namespace {

constexpr int kWtBox = 44;
constexpr int kWtPad = 8;

} // namespace

WaiterTile::WaiterTile(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void WaiterTile::setData(int tables, const QString &name, const QString &total, bool highlighted)
{
    // Setting the same values again costs no repaint.
    if (tables == m_tables && name == text() && total == m_total && highlighted == m_highlighted)
        return;
    m_tables = tables;
    setText(name);
    m_total = total;
    m_highlighted = highlighted;
    update();
}

void WaiterTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, m_highlighted ? QColor(0x00, 0x71, 0xE3) : QColor(0x78, 0x78, 0x80, 87));
    if (isDown())
        painter.fillPath(shape, QColor(255, 255, 255, 38));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right to left, the box moves to the other edge: at width 230 it starts at 230 - 8 - 44 =
    // 178, and the text at 8 instead of 60.
    const QRect box(rtl ? width() - kWtPad - kWtBox : kWtPad, 0, kWtBox, height());
    painter.setPen(Qt::white);
    painter.setFont(kit::font(18, 700));
    painter.drawText(box, Qt::AlignCenter, QString::number(m_tables));

    const int textLeft = rtl ? kWtPad : kWtPad + kWtBox + kWtPad;
    // The paddings stand before the box, after it and after the text: 230 - 44 - 24 = 162. A very
    // narrow tile still gets a width of 1.
    const int textWidth = std::max(1, width() - kWtBox - 3 * kWtPad);
    const QFont nameFont = kit::font(15, 700);
    const QFont totalFont = kit::font(13);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int totalHeight = QFontMetrics(totalFont).height();
    // Both lines are centred as one block; in a tile too low for them they start at the top edge.
    const int top = std::max(0, (height() - nameHeight - totalHeight) / 2);
    painter.setFont(nameFont);
    painter.drawText(QRect(textLeft, top, textWidth, nameHeight), Qt::AlignLeading | Qt::AlignVCenter,
                     QFontMetrics(nameFont).elidedText(text(), Qt::ElideRight, textWidth));
    painter.setFont(totalFont);
    painter.setPen(QColor::fromRgba(palette::tillSecondary));
    drawFigures(painter, QRect(textLeft, top + nameHeight, textWidth, totalHeight),
                Qt::AlignTrailing | Qt::AlignVCenter,
                QFontMetrics(totalFont).elidedText(m_total, Qt::ElideRight, textWidth));
}

} // namespace velk::floor
