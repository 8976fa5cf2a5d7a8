/*
 * Paints a swatch, a title and a count on one line, starting from the leading edge. setData()
 * repaints only on a change, and paintEvent() measures the count first so that a long title gives
 * way to it.
 */
#include "till/ui/board/heading_title.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace velk::till {

HeadingTitle::HeadingTitle(QWidget *parent)
    : QWidget(parent)
{
    // Presses go through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HeadingTitle::setData(const QString &title, const QColor &colour, int count)
{
    if (title == m_title && colour == m_colour && count == m_count)
        return;
    m_title = title;
    m_colour = colour;
    m_count = count;
    update();
}

void HeadingTitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Qt::LayoutDirection direction = layoutDirection();
    // Takes positions counted from the left and mirrors them in a right-to-left layout. Fractions
    // are cut off, which the spare pixels added to the text widths make up for.
    auto place = [&](qreal x, qreal w) {
        return QRectF(QStyle::visualRect(direction, rect(), QRect(int(x), 0, int(w), height())));
    };
    const QRectF swatch = place(12, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawRoundedRect(QRectF(swatch.left(), (height() - 14) / 2.0, 14, 14), 3, 3);

    const QFont countFont = kit::font(14, 600);
    const QString count = QString::number(m_count);
    const qreal countWidth = QFontMetricsF(countFont).horizontalAdvance(count) + 4;
    const QFont titleFont = kit::font(16, 700);
    // With a width of 400 and a count 20 px wide, countWidth is 24 and the title gets 328. Title,
    // gap and count then end at 398 at the latest.
    const qreal titleRoom = std::max<qreal>(0, width() - 36 - countWidth - 12);
    const QString title = QFontMetricsF(titleFont).elidedText(m_title, Qt::ElideRight, titleRoom);
    const qreal titleWidth = QFontMetricsF(titleFont).horizontalAdvance(title) + 2;

    painter.setFont(titleFont);
    painter.setPen(rgba(palette::tillText));
    painter.drawText(place(34, titleWidth), Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, title);
    painter.setFont(countFont);
    painter.setPen(rgba(palette::tillSecondary));
    painter.drawText(place(34 + titleWidth + 10, countWidth), Qt::AlignVCenter | Qt::AlignLeading, count);
}

} // namespace velk::till
