/*
 * Paints a rating as five star glyphs in square cells, with a fixed widget size that holds exactly
 * those cells.
 */
#include "kit/office/office_stars.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>

#include <algorithm>

namespace velk::kit {

OfficeStars::OfficeStars(int filled, QWidget *parent)
    : QWidget(parent)
    , m_filled(std::clamp(filled, 0, 5))
{
    setFixedSize(sizeHint());
}

QSize OfficeStars::sizeHint() const
{
    return {5 * kStarPx, kStarPx};
}

void OfficeStars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(kit::font(kStarPx - 2, 400));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int place = 0; place < 5; ++place) {
        // Places count from the reading start. In a width of 90, place 0 is at 0 left to right and
        // at 72 right to left, so the filled stars come first either way.
        const int left = rtl ? width() - (place + 1) * kStarPx : place * kStarPx;
        const bool lit = place < m_filled;
        painter.setPen(QColor::fromRgba(lit ? palette::accent : palette::officeSecondary));
        painter.drawText(QRect(left, 0, kStarPx, kStarPx), Qt::AlignCenter,
                         QString(lit ? QChar(0x2605) : QChar(0x2606)));
    }
}

} // namespace velk::kit
