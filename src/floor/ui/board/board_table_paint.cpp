/*
 * Gives the painted tables a common frame, cut text cells and a chevron, all drawn with the
 * caller's painter. paintFrame runs the rows callback between the fill and the border, so rows can
 * cover the surface while the border stays on top.
 */
#include "floor/ui/board/board_table_paint.h"

#include "floor/board/board_colours.h"
#include "kit/fonts.h"
#include "kit/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::floor::boardTable {

void paintFrame(QPainter &p, const QRect &rect, const std::function<void()> &rows)
{
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the border 1 wide covers whole pixels and stays inside rect.
    const QRectF frame = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(frame, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(boardColour::surface));
    p.drawPath(clip);
    // The restore after the rows lifts the clip and also undoes any pen, brush or font they set.
    p.save();
    p.setClipPath(clip);
    rows();
    p.restore();
    p.setPen(QPen(QColor::fromRgba(boardColour::border), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 10, 10);
}

void cell(QPainter &p, const QRect &box, const QString &text, bool rtl, bool atEnd)
{
    // Absolute: the painter of a right-to-left widget would mirror the side
    // worked out here back.
    const Qt::Alignment side = ((rtl != atEnd) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    p.drawText(box, side | Qt::AlignVCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
}

void chevron(QPainter &p, const QRect &box, bool rtl)
{
    // The pen and font stay changed afterwards, so a cell drawn next needs its own set again.
    p.setPen(QColor::fromRgba(boardColour::grey));
    p.setFont(iconFont(22));
    p.drawText(box, Qt::AlignCenter, QString(rtl ? kit::icon::chevronLeft : kit::icon::chevronRight));
}

} // namespace velk::floor::boardTable
