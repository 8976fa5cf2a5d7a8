/*
 * Paints an icon followed by a text inside an outlined box, following the enabled and pressed
 * states and the reading direction. The width from sizeHint is cut up by paintEvent with the same
 * constants, so the two must change together.
 */
#include "floor/ui/floor_tool_button.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>

namespace velk::inline ui {

namespace {

constexpr int kToolIconPx = 18;
constexpr int kToolPad = 12;
constexpr int kToolGap = 6;

} // namespace

FloorToolButton::FloorToolButton(QChar icon, const QString &text, bool round, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_round(round)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    kit::setFont(this, 14, 500);
}

void FloorToolButton::setIcon(QChar icon)
{
    if (m_icon == icon)
        return;
    m_icon = icon;
    update();
}

QSize FloorToolButton::sizeHint() const
{
    // A text 50 px wide gives 12 + 18 + 6 + 50 + 12 = 98; an empty one still gives 48.
    return {kToolPad + kToolIconPx + kToolGap + fontMetrics().horizontalAdvance(text()) + kToolPad, 36};
}

void FloorToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height makes the ends full half circles: at 36 px high the area is 35 and the
    // radius 17.5.
    const qreal radius = m_round ? area.height() / 2 : 8;
    const QColor ink = isEnabled() ? QColor(0xF2, 0xF2, 0xF7) : QColor(0x63, 0x63, 0x66);
    painter.setPen(QPen(QColor(0x48, 0x48, 0x4A), 1));
    painter.setBrush(isDown() ? QColor(0x3A, 0x3A, 0x3C) : QColor(Qt::transparent));
    painter.drawRoundedRect(area, radius, radius);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right to left puts the icon at the right end: at 98 px wide it starts at 68 and the text
    // runs from 12 to 62.
    const QRect iconBox = rtl ? QRect(width() - kToolPad - kToolIconPx, 0, kToolIconPx, height())
                              : QRect(kToolPad, 0, kToolIconPx, height());
    painter.setPen(ink);
    painter.setFont(kit::iconFont(kToolIconPx));
    painter.drawText(iconBox, Qt::AlignCenter, QString(m_icon));
    painter.setFont(font());
    const QRect textBox = rtl ? QRect(kToolPad, 0, width() - 2 * kToolPad - kToolIconPx - kToolGap, height())
                              : QRect(kToolPad + kToolIconPx + kToolGap, 0,
                                      width() - 2 * kToolPad - kToolIconPx - kToolGap, height());
    painter.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
}

} // namespace velk::inline ui
