/*
 * Paints a shift as a small button of fixed height, which darkens while pressed and shortens its
 * text when the cell is too narrow.
 */
#include "office/ui/shift_chip.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>

namespace velk::office {

ShiftChip::ShiftChip(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("scheduleShift"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(26);
    kit::setFont(this, 12, 600);
}

QSize ShiftChip::sizeHint() const
{
    // A text 70 wide asks for 78; paintEvent elides at 4 less than the width, 74, so the text fits
    // whole.
    return {fontMetrics().horizontalAdvance(text()) + 8, 26};
}

// Lets a layout squeeze the chip below its text width.
QSize ShiftChip::minimumSizeHint() const
{
    return {0, 26};
}

void ShiftChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::atPercent(palette::accent, isDown() ? 28 : 16));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    if (hasFocus()) {
        painter.setPen(QPen(rgba(palette::accent), 1));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half the pen's width, so the ring is not cut at the edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    painter.setPen(rgba(palette::accent));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, width() - 4));
}

} // namespace velk::office
