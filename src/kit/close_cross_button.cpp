/*
 * Paints a round button with a close glyph; the press look follows isDown(), and clicks are
 * handled by QAbstractButton.
 */
#include "kit/close_cross_button.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::kit {

CloseCrossButton::CloseCrossButton(int side, qreal iconPx, const QColor &colour, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconPx(iconPx)
    , m_colour(colour)
{
    setFixedSize(side, side);
    // Reached by Tab alone, so a click does not take the focus from the field in use.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void CloseCrossButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    kPressButtonStyle.paintBackground(painter, circle, isDown());
    painter.setPen(m_colour);
    painter.setFont(kit::iconFont(m_iconPx));
    painter.drawText(rect(), Qt::AlignCenter, QString(kit::icon::close));
}

} // namespace velk::kit
