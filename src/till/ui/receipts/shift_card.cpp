/*
 * Draws a tappable card for one shift: the period over the receipt count and, when the pill text
 * is not empty, a coloured pill at the card's end. The pill is measured and drawn first, and the
 * texts get the width it leaves. Clicks come from QAbstractButton; the card only paints itself and
 * darkens or lightens with isDown().
 */
#include "till/ui/receipts/shift_card.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "kit/title_over_detail.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace velk::till {

namespace {

constexpr int kCardSide = 14;
constexpr int kCardGap = 10;
constexpr qreal kPillHeight = 24;
constexpr qreal kPillPadding = 10;

QFont pillFont()
{
    return kit::font(12, 600);
}

} // namespace

ShiftCard::ShiftCard(Data data, QWidget *parent)
    : QAbstractButton(parent)
    , m_data(std::move(data))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(kHeight);
    // The button has no text of its own, so the period is given as its name for screen readers. It
    // is read from m_data because data has been moved from.
    setAccessibleName(m_data.period);
}

QSize ShiftCard::sizeHint() const
{
    return {360, kHeight};
}

void ShiftCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(card, kit::rgba(isDown() ? palette::officeOutline : palette::officePage));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF inner = QRectF(rect()).adjusted(kCardSide, 0, -kCardSide, 0);

    qreal pillWidth = 0;
    if (!m_data.pill.isEmpty()) {
        // At 360 wide the inner area runs from 14 to 346. A pill text 60 wide makes a pill of 80,
        // from 266 to 346.
        pillWidth = QFontMetricsF(pillFont()).horizontalAdvance(m_data.pill) + 2 * kPillPadding;
        const QRectF pill(rtl ? inner.left() : inner.right() - pillWidth, (height() - kPillHeight) / 2.0,
                          pillWidth, kPillHeight);
        QPainterPath shape;
        shape.addRoundedRect(pill, kPillHeight / 2, kPillHeight / 2);
        painter.fillPath(shape, kit::rgba(palette::accent));
        painter.setFont(pillFont());
        painter.setPen(Qt::white);
        painter.drawText(pill, Qt::AlignCenter, m_data.pill);
        // The gap is added only after drawing, so it narrows the texts and not the pill: in that
        // example they get 332 - 90 = 242.
        pillWidth += kCardGap;
    }

    const qreal textWidth = std::max<qreal>(0, inner.width() - pillWidth);
    const qreal textLeft = rtl ? inner.left() + pillWidth : inner.left();
    const kit::TitleOverDetail text{.title = m_data.period,
                                    .titleColour = palette::officeText,
                                    .detail = m_data.count,
                                    .detailColour = palette::officeSecondary,
                                    .titleLeftToRight = true};
    text.paint(painter, QRectF(textLeft, 0, textWidth, height()), layoutDirection());
}

} // namespace velk::till
