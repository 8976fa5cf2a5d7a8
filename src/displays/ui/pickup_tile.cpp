/*
 * Draws a fixed-size card with a number in it and carries the id of the order behind that number,
 * so its owner can refill one tile for order after order. The compact flag sets the widget's size
 * and the font together.
 */
#include "displays/ui/pickup_tile.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>

namespace velk::displays {

PickupTile::PickupTile(const QColor &colour, bool tappable, QWidget *parent)
    : QAbstractButton(parent)
    , m_colour(colour)
    , m_tappable(tappable)
{
    setFocusPolicy(Qt::NoFocus);
    // A disabled button emits no clicks, which is what keeps an untappable tile silent.
    setEnabled(tappable);
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setCompact(false);
}

void PickupTile::setNumber(const QString &orderId, const QString &number)
{
    // Stored before the early return: another order may carry the same number text, and a tap must
    // report the new id.
    m_orderId = orderId;
    if (number == m_number)
        return;
    m_number = number;
    setAccessibleName(number);
    update();
}

void PickupTile::setCompact(bool compact)
{
    m_compact = compact;
    setFixedSize(compact ? kCompactWidth : kWidth, compact ? kCompactHeight : kHeight);
    update();
}

void PickupTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2 wide pen is centred on the outline, so the box is drawn in by 1 to keep the border
    // from being clipped.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = QColor::fromRgba(palette::officeSurface);
    if (m_tappable && isDown())
        fill = m_colour.darker(250);
    painter.setPen(QPen(m_colour, 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 14, 14);
    painter.setPen(Qt::white);
    painter.setFont(kit::font(m_compact ? 34 : 56, 900));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, m_number);
}

} // namespace velk::displays
