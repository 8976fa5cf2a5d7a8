/*
 * Draws the box behind an input's content and restores the painter's state afterwards.
 */
#include "kit/office/office_field_frame.h"

#include "kit/theme.h"

namespace velk::kit {

void paintOfficeFieldFrame(QPainter &painter, const QRectF &rect, bool focused, bool error)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = focused ? 2 : 1;
    // Inset by half the pen, so the stroke stays inside rect: a 2 px pen insets by 1.
    const QRectF area = rect.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.setBrush(atPercent(palette::officeText, 6));
    const QRgb outline = focused ? palette::accent : error ? palette::error : palette::officeOutline;
    painter.setPen(QPen(rgba(outline), pen));
    painter.drawRoundedRect(area, 10, 10);
    painter.restore();
}

} // namespace velk::kit
