/*
 * Paints the group's colour, icon and wrapped title, then lets PressInk paint on top. setGroup()
 * copies what painting needs and asks for a repaint, so a button can be given another group at any
 * time.
 */
#include "office/ui/group_button.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::office {

namespace {

constexpr qreal kRadius = 14;

} // namespace

GroupButton::GroupButton(QWidget *parent)
    : PressInk(nullptr, parent)
{
    setRadius(kRadius);
}

void GroupButton::setGroup(const TileGroup &group)
{
    m_title = group.title;
    m_icon = group.icon;
    m_colour = group.colour;
    setAccessibleName(m_title);
    update();
}

void GroupButton::paintEvent(QPaintEvent *event)
{
    {
        // This painter has to end with its block, before the base class paints: a widget takes one
        // active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.fillPath(shape, rgba(m_colour));
        painter.setPen(Qt::white);
        const int icon = std::clamp(height() / 4, 18, 44);
        const QFont title = kit::font(15, 600);
        const QRect room(8, 0, width() - 16, height());
        const int titleHeight =
            QFontMetrics(title).boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, m_title).height();
        // Icon, gap and title are centred as one block: at height 100 the icon is 25, and a title
        // 20 high gives a top of 25. A title too tall for that starts the block at 4.
        const int top = std::max(4, (height() - icon - 4 - titleHeight) / 2);
        painter.setFont(iconFont(icon));
        painter.drawText(QRect(0, top, width(), icon), Qt::AlignCenter, QString(m_icon));
        painter.setFont(title);
        painter.setLayoutDirection(m_title.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        painter.drawText(QRect(8, top + icon + 4, width() - 16, height() - top - icon - 4),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_title);
    }
    PressInk::paintEvent(event);
}

} // namespace velk::office
