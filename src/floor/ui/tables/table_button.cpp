/*
 * Paints a table's name on one line over a rounded fill that the caller chooses. The size is
 * fixed, so setData only has to repaint, and does so only when the name or fill has changed.
 */
#include "floor/ui/tables/table_button.h"

#include "kit/fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace velk::floor {

TableButton::TableButton(QWidget *parent)
    : QAbstractButton(parent)
{
    kit::setFont(this, 17, 700);
    setFixedSize(150, 72);
    setCursor(Qt::PointingHandCursor);
}

void TableButton::setData(const QString &name, const QColor &fill)
{
    if (name == text() && fill == m_fill)
        return;
    setText(name);
    m_fill = fill;
    update();
}

void TableButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    if (isDown()) {
        painter.setBrush(QColor(255, 255, 255, 38));
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    const QRect room = rect().adjusted(10, 0, -10, 0);
    // The side insets of 10 leave 130 of the 150 px; a longer name ends in an ellipsis.
    painter.drawText(room, Qt::AlignCenter,
                     QFontMetrics(font()).elidedText(text(), Qt::ElideRight, room.width()));
}

} // namespace velk::floor
