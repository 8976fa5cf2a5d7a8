/*
 * Measures and paints a tag from one label and one colour, with the padding of the table rows'
 * badges so that both look alike.
 */
#include "kit/office/office_status_chip.h"

#include "kit/fonts.h"
#include "kit/office/office_table_row_painter.h"
#include "kit/theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace velk::kit {

OfficeStatusChip::OfficeStatusChip(QString label, QRgb colour, QWidget *parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_colour(colour)
{
    // sizeHint() measures with this font and the painter starts from it, so the text fits the box
    // only while both use the widget's font.
    setFont(kit::font(12, 600));
    // Fixed in both directions, a layout keeps the tag at its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize OfficeStatusChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_label) + 2 * OfficeTableRowPainter::kBadgePadX + 1,
            metrics.height() + 2 * OfficeTableRowPainter::kBadgePadY};
}

void OfficeStatusChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(atPercent(m_colour, 15));
    painter.drawRoundedRect(rect(), 6, 6);
    painter.setPen(QColor::fromRgba(m_colour));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_label);
}

} // namespace velk::kit
