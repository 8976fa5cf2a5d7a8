/*
 * Measures and paints the tinted pills and picks the look of the board's buttons. A caller asks
 * width() first, builds the rect from it and hands that to paint(). The two must keep to the same
 * sums: 8 of padding at each side, then 16 of icon and 4 of gap before the text, all measured in
 * font().
 */
#include "floor/ui/board/board_pill.h"

#include "floor/board/board_colours.h"
#include "kit/fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace velk::floor::boardPill {

QFont font()
{
    return kit::font(13, 600);
}

// With an icon and a text 50 wide this gives 8 + 20 + 50 + 1 + 8 = 87; under a limit of 60 it
// gives 60, and paint() elides the text.
int width(const BoardTag &tag, int limit)
{
    // A pixel to spare: the advance is rounded, and a pill one short would
    // elide its own text.
    return std::min(limit, 8 + (tag.icon.isNull() ? 0 : 20) +
                               QFontMetrics(font()).horizontalAdvance(tag.text) + 1 + 8);
}

void paint(QPainter &p, const QRect &r, const BoardTag &tag, bool rtl)
{
    const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    QColor tint = QColor::fromRgba(tag.colour);
    QColor fill = tint;
    // Scales the tag's own alpha, so a colour at half opacity gets a fill of 0.07.
    fill.setAlphaF(tint.alphaF() * 0.14);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, 6, 6);
    p.setPen(tint);
    QRect content = r.adjusted(8, 0, -8, 0);
    if (!tag.icon.isNull()) {
        // right() is the last pixel inside, so a box 16 wide that ends on it starts at right() -
        // 15.
        const QRect iconBox = rtl ? QRect(content.right() - 15, content.top(), 16, content.height())
                                  : QRect(content.left(), content.top(), 16, content.height());
        p.setFont(iconFont(16));
        p.drawText(iconBox, Qt::AlignCenter, QString(tag.icon));
        content = rtl ? content.adjusted(0, 0, -20, 0) : content.adjusted(20, 0, 0, 0);
    }
    p.setFont(font());
    p.drawText(content, lead | Qt::AlignVCenter,
               QFontMetrics(font()).elidedText(tag.text, Qt::ElideRight, content.width()));
}

kit::KitButton::Look buttonLook(bool primary, bool danger)
{
    kit::KitButton::Look look;
    look.radius = 12;
    if (danger) {
        look.kind = kit::KitButton::Kind::Outlined;
        look.label = QColor::fromRgba(boardColour::red);
        look.outline = QColor::fromRgba(boardColour::red);
        look.minHeight = 52;
    } else {
        look.fill = QColor::fromRgba(primary ? boardColour::primary : boardColour::neutral);
        look.minHeight = primary ? 56 : 52;
    }
    return look;
}

} // namespace velk::floor::boardPill
