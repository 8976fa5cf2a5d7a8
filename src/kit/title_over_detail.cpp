/*
 * Paints a title and a detail line as one block in a given box, measuring both fonts first to
 * place the pair. The painter's font and pen are not restored: afterwards they are those of the
 * detail line.
 */
#include "kit/title_over_detail.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

namespace velk::kit {

namespace {

constexpr qreal kLineGap = 2;

QFont titleFont()
{
    return font(15, 600);
}

QFont detailFont()
{
    return font(13, 400);
}

} // namespace

void TitleOverDetail::paint(QPainter &painter, const QRectF &box, Qt::LayoutDirection direction) const
{
    const Qt::Alignment side =
        (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QFontMetricsF titleMetrics(titleFont());
    const QFontMetricsF detailMetrics(detailFont());
    const qreal width = box.width();
    // In a box 60 high, lines of 18 and 16 with the gap of 2 take 36, so the title starts 12 below
    // the top. A pair taller than the box sticks out equally above and below.
    const qreal top =
        box.top() + (box.height() - (titleMetrics.height() + kLineGap + detailMetrics.height())) / 2.0;
    const QRectF titleBox(box.left(), top, width, titleMetrics.height());
    const QString shownTitle = titleMetrics.elidedText(title, Qt::ElideRight, width);
    painter.setFont(titleFont());
    painter.setPen(rgba(titleColour));
    if (titleLeftToRight) {
        // The option fixes the reading direction of the text, while side still decides the edge it
        // stands at.
        QTextOption option(side);
        option.setTextDirection(Qt::LeftToRight);
        painter.drawText(titleBox, shownTitle, option);
    } else {
        painter.drawText(titleBox, side, shownTitle);
    }
    painter.setFont(detailFont());
    painter.setPen(rgba(detailColour));
    painter.drawText(
        QRectF(box.left(), top + titleMetrics.height() + kLineGap, width, detailMetrics.height()), side,
        detailMetrics.elidedText(detail, Qt::ElideRight, width));
}

} // namespace velk::kit
