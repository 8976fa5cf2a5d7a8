/*
 * Paints a label and an amount from one Look and makes them share the width. For a large row
 * amountSize() first shrinks the figure to leave the label whole; if even the smallest size is too
 * wide, paintEvent() cuts the label instead. Positions are worked out left to right and mirrored
 * as they are drawn.
 */
#include "till/ui/order/total_row.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextOption>

#include <algorithm>

namespace velk::till {

namespace {

constexpr int kTotalIcon = 16;
constexpr int kGap = 12;
constexpr qreal kLargeAmount = 30;
constexpr qreal kSmallestAmount = 12;

QFont labelFont(bool large)
{
    return kit::font(large ? 18 : 14, large ? 700 : 500);
}

QFont amountFont(bool large, qreal px = kLargeAmount)
{
    return large ? kit::font(px, 700) : kit::font(14, 600);
}

} // namespace

TotalRow::TotalRow(Look look, QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setLook(look);
    connect(&kit::TextScale::instance(), &kit::TextScale::changed, this, [this] {
        updateGeometry();
        update();
    });
}

void TotalRow::setLook(const Look &look)
{
    if (look == m_look)
        return;
    m_look = look;
    // Painting reads m_look, not text(); this keeps the inherited button text equal to the label.
    setText(look.label);
    update();
}

int TotalRow::labelWidth() const
{
    // An icon takes 16 + 6 = 22, the same offset that paintEvent() gives the label.
    return (m_look.icon.isNull() ? 0 : kTotalIcon + 6) +
           QFontMetrics(labelFont(m_look.large)).horizontalAdvance(m_look.label) + 1;
}

qreal TotalRow::amountSize() const
{
    if (!m_look.large)
        return amountFont(false).pixelSize();
    // A row 300 wide with a label width of 150 leaves 300 - 150 - 12 = 138 for the figure. Sizes
    // are tried from 30 down in steps of 1, ending at 12 whether or not the figure fits.
    const int room = std::max(0, width() - labelWidth() - kGap);
    qreal px = kLargeAmount;
    while (px > kSmallestAmount && QFontMetrics(amountFont(true, px)).horizontalAdvance(m_look.amount) > room)
        px -= 1;
    return px;
}

QSize TotalRow::sizeHint() const
{
    // Measured at the full amount size, so the row keeps its height when the figure shrinks.
    const int height = m_look.large ? QFontMetrics(amountFont(true)).height() + 4
                                    : QFontMetrics(labelFont(false)).height() + 8;
    // The amount is not measured here: 60 stands in for its width, and a longer one relies on the
    // row being stretched or the figure shrinking.
    return {labelWidth() + kGap + 60, height};
}

void TotalRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    const auto visual = [&](const QRect &r) { return QStyle::visualRect(layoutDirection(), area, r); };
    // A colour of 0 means none was set and falls back to the till's text colour.
    const QColor ink = kit::rgba(m_look.colour ? m_look.colour : kit::palette::tillText);
    if (isDown())
        painter.fillRect(area, kit::rgba(kit::palette::pressTint));
    painter.setPen(ink);
    int x = 0;
    if (!m_look.icon.isNull()) {
        painter.setFont(kit::iconFont(kTotalIcon));
        painter.drawText(visual(QRect(x, 0, kTotalIcon, area.height())), Qt::AlignCenter,
                         QString(m_look.icon));
        x += kTotalIcon + 6;
    }
    const QFont amount = amountFont(m_look.large, amountSize());
    const int amountWidth = QFontMetrics(amount).horizontalAdvance(m_look.amount) + 1;
    const QFont label = labelFont(m_look.large);
    // The amount's width is taken off first, so the label is what gives way; clamped at 0 when the
    // amount fills the row.
    const int room = std::max(0, area.width() - x - amountWidth - kGap);
    painter.setFont(label);
    painter.drawText(visual(QRect(x, 0, room, area.height())), Qt::AlignLeading | Qt::AlignVCenter,
                     QFontMetrics(label).elidedText(m_look.label, Qt::ElideRight, room));
    QTextOption figures(Qt::AlignTrailing | Qt::AlignVCenter);
    // Keeps space-separated groups of digits in order in a right-to-left interface.
    figures.setTextDirection(Qt::LeftToRight);
    painter.setFont(amount);
    painter.drawText(QRectF(visual(QRect(area.width() - amountWidth, 0, amountWidth, area.height()))),
                     m_look.amount, figures);
}

} // namespace velk::till
