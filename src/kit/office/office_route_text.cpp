/*
 * Measures and paints a route as source, arrow and destination, on one line or two. height() and
 * paint() both ask fitsOneLine(), so for the same font, names and width the lines reserved are the
 * lines used. Nothing is kept between calls, and the painter gets its state back afterwards.
 */
#include "kit/office/office_route_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velk::kit {

namespace {

int lineHeight(const QFont &font)
{
    return QFontMetrics(font).height();
}

void drawName(QPainter &painter, const QRect &box, const QString &text, const QFontMetrics &metrics,
              Qt::LayoutDirection direction)
{
    const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
    // The text direction is read from the full name, not from the cut one, so eliding cannot
    // change it.
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine |
                      (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
                      (text.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    painter.drawText(box, flags, shown);
}

// An arrow across `box`, pointing at its end in the interface's direction.
void drawArrow(QPainter &painter, const QRect &box, QRgb colour, Qt::LayoutDirection direction)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal y = box.center().y() + 0.5;
    // The head grows with the line but has a minimum: a box 24 high gives 5.28, one 10 high gives
    // 3 instead of 2.2.
    const qreal head = std::max(3.0, box.height() * 0.22);
    const qreal start = direction == Qt::RightToLeft ? box.right() : box.left();
    const qreal end = direction == Qt::RightToLeft ? box.left() : box.right();
    // The offset from the tip back to the two barbs, against the arrow's direction: negative when
    // it points right, positive when it points left.
    const qreal back = direction == Qt::RightToLeft ? head : -head;
    QPen pen{QColor::fromRgba(colour)};
    pen.setWidthF(std::max(1.5, box.height() / 12.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath path;
    path.moveTo(start, y);
    path.lineTo(end, y);
    path.moveTo(end + back, y - head);
    path.lineTo(end, y);
    path.lineTo(end + back, y + head);
    painter.drawPath(path);
    painter.restore();
}

} // namespace

int OfficeRouteText::arrowWidth(const QFont &font)
{
    return std::max(14, lineHeight(font));
}

bool OfficeRouteText::fitsOneLine(const QFont &font, const QString &from, const QString &to, int width)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(from) + metrics.horizontalAdvance(to) + arrowWidth(font) + 2 * kGap <=
           width;
}

int OfficeRouteText::height(const QFont &font, const QString &from, const QString &to, int width)
{
    return lineHeight(font) * (fitsOneLine(font, from, to, width) ? 1 : 2);
}

void OfficeRouteText::paint(QPainter &painter, const QRect &rect, const QFont &font, QRgb colour,
                            const QString &from, const QString &to, Qt::LayoutDirection direction)
{
    const QFontMetrics metrics(font);
    const int line = lineHeight(font);
    const int arrow = arrowWidth(font);
    const bool oneLine = fitsOneLine(font, from, to, rect.width());
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(colour));
    // Positions measured from the start edge, then mirrored right to left.
    const auto place = [&](int x, int top, int w) {
        // QRect::right() is left + width - 1, hence the 1: in a rect 200 wide from 0, a box 52
        // wide at x 0 lands at 148 and ends on the last pixel, 199.
        return direction == Qt::RightToLeft ? QRect(rect.right() + 1 - x - w, top, w, line)
                                            : QRect(rect.left() + x, top, w, line);
    };
    // A pixel to spare: a name measured to its exact width is not cut.
    const int fromWidth =
        std::min(metrics.horizontalAdvance(from) + 2, std::max(0, rect.width() - arrow - 2 * kGap));
    // The source's width is capped to leave room for the arrow and its gaps: with a rect 100 wide
    // and an arrow of 20 it gets at most 100 - 20 - 12 = 68, and the name is cut to that.
    drawName(painter, place(0, rect.top(), fromWidth), from, metrics, direction);
    drawArrow(painter, place(fromWidth + kGap, rect.top(), arrow), colour, direction);
    if (oneLine) {
        const int x = fromWidth + 2 * kGap + arrow;
        drawName(painter, place(x, rect.top(), rect.width() - x), to, metrics, direction);
    } else {
        // On two lines the destination begins again at the start edge and has the whole width to
        // itself.
        drawName(painter, place(0, rect.top() + line, rect.width()), to, metrics, direction);
    }
    painter.restore();
}

} // namespace velk::kit
