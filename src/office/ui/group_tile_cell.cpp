/*
 * Draws a fixed-height press cell by hand: an icon glyph and a label go onto one painter, then the
 * base class paints over them. setTile stores label and icon, asks for a repaint when either
 * differs, and hands the action to the press base. paintEvent reads that stored state and works
 * out the geometry afresh on each paint.
 */
#include "office/ui/group_tile_cell.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>
#include <QStyle>

namespace velk::office {

namespace {

constexpr int kTileIconSize = 22;
constexpr int kIconGap = 10;
constexpr int kTilePadding = 14;

} // namespace

GroupTileCell::GroupTileCell(bool centred, bool light, QWidget *parent)
    : PressInk(nullptr, parent)
    , m_centred(centred)
    , m_light(light)
{
    setFixedHeight(kHeight);
}

void GroupTileCell::setTile(const GroupTile &tile)
{
    if (tile.label != m_label || tile.icon != m_icon) {
        m_label = tile.label;
        m_icon = tile.icon;
        setAccessibleName(m_label);
        update();
    }
    setObjectName(tile.name);
    // An empty action would drop a press that is being held.
    setOnTap(tile.action ? tile.action : [] {});
}

QSize GroupTileCell::sizeHint() const
{
    return {kTileIconSize + kIconGap + fontMetrics().horizontalAdvance(m_label) + 2 * kTilePadding, kHeight};
}

void GroupTileCell::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before PressInk::paintEvent runs, because Qt allows
        // one active painter on a widget at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QColor text = rgba(m_light ? palette::officeText : palette::tillText);
        const QFont labelFont = kit::font(15, 500);
        const QFontMetrics metrics(labelFont);
        // At width 200 the room is 200 - 28 - 22 - 10 = 140. A label 60 wide gives a run of 92, so
        // it starts at 54 when centred and at 14 otherwise. In a very narrow cell the room goes
        // negative, hence the clamp to 0.
        const int room = width() - 2 * kTilePadding - kTileIconSize - kIconGap;
        const QString shown = metrics.elidedText(m_label, Qt::ElideRight, std::max(0, room));
        const int run = kTileIconSize + kIconGap + metrics.horizontalAdvance(shown);
        const int start = m_centred ? (width() - run) / 2 : kTilePadding;
        // The icon comes first in the reading direction.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRect iconBox =
            QStyle::visualRect(layoutDirection(), rect(),
                               QRect(start, (height() - kTileIconSize) / 2, kTileIconSize, kTileIconSize));
        const QRect textBox = QStyle::visualRect(
            layoutDirection(), rect(),
            QRect(start + kTileIconSize + kIconGap, 0, run - kTileIconSize - kIconGap, height()));
        painter.setPen(text);
        painter.setFont(iconFont(kTileIconSize));
        painter.drawText(iconBox, Qt::AlignCenter, QString(m_icon));
        painter.setFont(labelFont);
        // The label runs in its own script's direction, so a Russian label
        // on a right-to-left page keeps its ellipsis at its end.
        painter.setLayoutDirection(m_label.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        // AlignAbsolute stops Qt from swapping left and right by the painter's direction, which
        // here follows the label; the side has to come from the page's direction instead.
        painter.drawText(
            textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, shown);
    }
    PressInk::paintEvent(event);
}

} // namespace velk::office
