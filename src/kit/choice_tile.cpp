/*
 * Paints a selectable tile by hand from a few stored values. The setters store a value and ask for
 * a repaint; setNote() also has the layout ask again for the size, since a note makes the tile
 * taller. paintEvent() draws the frame first, then lets the icon and the check each cut their
 * share from one content rectangle, and gives the text what is left.
 */
#include "kit/choice_tile.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QPainter>

namespace velk::kit {

ChoiceTile::ChoiceTile(QChar icon, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    kit::setFont(this, 15, 500);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ChoiceTile::setNote(const QString &note)
{
    if (m_note == note)
        return;
    m_note = note;
    updateGeometry();
    update();
}

void ChoiceTile::setNoteColour(QRgb colour)
{
    m_noteColour = colour;
    update();
}

void ChoiceTile::setChosen(bool chosen)
{
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    update();
}

QSize ChoiceTile::sizeHint() const
{
    return {240, m_note.isEmpty() ? 48 : 60};
}

void ChoiceTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1 px outline falls on whole pixels and stays sharp.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(kit::rgba(m_chosen ? kit::palette::success : kit::palette::officeOutline), 1));
    painter.setBrush(kit::rgba(kit::palette::officeSurface));
    painter.drawRoundedRect(area, 10, 10);
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::rgba(kit::palette::pressTint));
        painter.drawRoundedRect(area, 10, 10);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRect content = rect().adjusted(14, 0, -14, 0);
    // Cuts a box of width `w` and a gap of 10 from the leading end of `content`. On a tile 240
    // wide, left to right, `content` spans 14 to 225: the icon takes 14 to 35 and the rest starts
    // at 46.
    const auto take = [&](int w) {
        const QRect box =
            rtl ? QRect(content.right() - w + 1, 0, w, height()) : QRect(content.left(), 0, w, height());
        content.adjust(rtl ? 0 : w + 10, 0, rtl ? -(w + 10) : 0, 0);
        return box;
    };
    // The same from the trailing end: in that example the check takes 204 to 225 and the text
    // keeps 46 to 193.
    const auto takeEnd = [&](int w) {
        const QRect box =
            rtl ? QRect(content.left(), 0, w, height()) : QRect(content.right() - w + 1, 0, w, height());
        content.adjust(rtl ? w + 10 : 0, 0, rtl ? 0 : -(w + 10), 0);
        return box;
    };
    if (!m_icon.isNull()) {
        painter.setFont(kit::iconFont(22));
        painter.setPen(kit::rgba(kit::palette::officeSecondary));
        painter.drawText(take(22), Qt::AlignCenter, QString(m_icon));
    }
    if (m_chosen) {
        painter.setFont(kit::iconFont(22));
        painter.setPen(kit::rgba(kit::palette::success));
        painter.drawText(takeEnd(22), Qt::AlignCenter, QString(kit::icon::checkCircle));
    }
    const Qt::Alignment side = Qt::AlignLeading | Qt::AlignVCenter;
    painter.setFont(font());
    painter.setPen(kit::rgba(kit::palette::officeText));
    if (m_note.isEmpty()) {
        painter.drawText(content, side, fontMetrics().elidedText(text(), Qt::ElideRight, content.width()));
        return;
    }
    // At the hinted height of 60 the name gets 24 from y = 8 and the note 21 from y = 31.
    const QRect top(content.left(), 8, content.width(), height() / 2 - 6);
    const QRect bottom(content.left(), height() / 2 + 1, content.width(), height() / 2 - 9);
    painter.drawText(top, side, fontMetrics().elidedText(text(), Qt::ElideRight, top.width()));
    QFont small = kit::font(13, 400);
    painter.setFont(small);
    painter.setPen(kit::rgba(m_noteColour.value_or(kit::palette::error)));
    painter.drawText(bottom, side, QFontMetrics(small).elidedText(m_note, Qt::ElideRight, bottom.width()));
}

} // namespace velk::kit
