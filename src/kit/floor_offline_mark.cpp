/*
 * Paints an icon and a text side by side, mirrored for right-to-left. The size hint and the
 * painting add up the same widths, so a change to one must be made in the other.
 */
#include "kit/floor_offline_mark.h"

#include "kit/fonts.h"
#include "kit/icons.h"

#include <QFontMetrics>
#include <QPainter>

namespace velk::kit {

namespace {

constexpr int kIcon = 18;
constexpr int kGap = 6;
constexpr int kTrail = 8;
constexpr int kTextPx = 14;

} // namespace

FloorOfflineMark::FloorOfflineMark(const QString &text, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Set through the kit so that a change of text scale reaches this font; the icon keeps its
    // size.
    kit::setFont(this, kTextPx, 600);
}

void FloorOfflineMark::setText(const QString &text)
{
    m_text = text;
    // The layout must ask for the new width; update() repaints even when the size stays the same.
    updateGeometry();
    update();
}

QSize FloorOfflineMark::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {kIcon + kGap + metrics.horizontalAdvance(m_text) + kTrail, std::max(kIcon, metrics.height())};
}

void FloorOfflineMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color);
    // Leading edge first: in Arabic the icon stands at the right.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int textWidth = width() - kIcon - kGap - kTrail;
    // At 132 px wide the text gets 100: left to right it starts at 24, right to left it spans 8 to
    // 108 and the icon starts at 114.
    const QRect icon(rtl ? width() - kIcon : 0, (height() - kIcon) / 2, kIcon, kIcon);
    const QRect text(rtl ? kTrail : kIcon + kGap, 0, textWidth, height());
    painter.setFont(kit::iconFont(kIcon));
    painter.drawText(icon, Qt::AlignCenter, QString(kit::icon::cloudOff));
    painter.setFont(font());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeading, m_text);
}

} // namespace velk::kit
