/*
 * A button that paints itself whole: a disc that darkens while pressed, with an icon-font cross
 * over it. It takes no focus, so a tap leaves the keyboard focus where it was.
 */
#include "displays/ui/board_close_button.h"

#include "kit/fonts.h"
#include "kit/icons.h"

#include <QPainter>

namespace velk::displays {

BoardCloseButton::BoardCloseButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("pickupBoardClose"));
    setFixedSize(kSide, kSide);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void BoardCloseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(kOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, isDown() ? 200 : 140));
    // Half a pixel in on each side keeps the smoothed edge inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(Qt::white);
    painter.setFont(kit::iconFont(kIconPx));
    painter.drawText(rect(), Qt::AlignCenter, QString(kit::icon::close));
}

} // namespace velk::displays
