/*
 * Paints the whole button by hand from its pressed, selected and enabled states, its ink and the
 * reading direction. The base class handles clicks; selection is set by the owner, not by a click.
 * sizeHint and paintEvent share the padding constants and must change together, or the text no
 * longer fits its box.
 */
#include "floor/ui/editor/floor_tool_button.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>

namespace velk::floor {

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

void FloorToolButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

// An invalid colour returns the button to its default ink.
void FloorToolButton::setInk(QColor ink)
{
    m_ink = ink;
    update();
}

QSize FloorToolButton::sizeHint() const
{
    if (text().isEmpty())
        return {36, 36};
    // With a text 40 px wide the width is 12 + 18 + 6 + 40 + 12 = 88.
    return {kToolPad + kToolIconPx + kToolGap + fontMetrics().horizontalAdvance(text()) + kToolPad, 36};
}

void FloorToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_round ? area.height() / 2 : 8;
    // Disabled grey wins over the button's own ink, which wins over the default; a selected,
    // enabled button turns white further down whatever its ink.
    QColor ink = !isEnabled() ? QColor(0x63, 0x63, 0x66) : m_ink.isValid() ? m_ink : QColor(0xF2, 0xF2, 0xF7);
    painter.setPen(QPen(QColor(0x48, 0x48, 0x4A), 1));
    // Pressed comes before selected, so a selected segment still shows the press.
    painter.setBrush(isDown()     ? QColor(0x3A, 0x3A, 0x3C)
                     : m_selected ? QColor(0x0A, 0x84, 0xFF)
                                  : QColor(Qt::transparent));
    painter.drawRoundedRect(area, radius, radius);
    if (m_selected && isEnabled())
        ink = Qt::white;
    if (text().isEmpty()) {
        painter.setPen(ink);
        painter.setFont(kit::iconFont(kToolIconPx));
        painter.drawText(rect(), Qt::AlignCenter, QString(m_icon));
        return;
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right to left mirrors the layout: at 88 px wide the icon starts at 58 and the text spans 12
    // to 52.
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

} // namespace velk::floor
