/*
 * Measures and paints a push button whose label may wrap and may have an icon glyph in front of
 * it. A layout asks sizeHint() for the unwrapped size and heightForWidth() for the height at a
 * given width; paintEvent() then draws the background, press tint, focus ring and label, in that
 * order. Measuring and painting share textFlags(), iconRoom() and the two paddings, so both must
 * change together or the label may not fit the height reserved for it.
 */
#include "kit/kit_button.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace velk::kit {

namespace {

constexpr int kVerticalPadding = 8;

int textFlags()
{
    return Qt::AlignCenter | Qt::TextWordWrap;
}

} // namespace

KitButton::KitButton(const QString &text, const Look &look, QWidget *parent)
    : QAbstractButton(parent)
    , m_look(look)
{
    setText(text);
    setAccessibleName(text);
    kit::setFont(this, look.fontPx, look.fontWeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Fixed keeps a layout from stretching the button's height; the flag says that this height
    // depends on the width it gets.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void KitButton::setLook(const Look &look)
{
    m_look = look;
    kit::setFont(this, look.fontPx, look.fontWeight);
    // Padding, icon or least height can change while the font stays the same, so changeEvent()
    // alone would not tell the layout.
    updateGeometry();
    update();
}

qreal KitButton::iconRoom() const
{
    return m_look.icon.isNull() ? 0 : m_look.fontPx * 1.5 + 8;
}

int KitButton::heightForWidth(int width) const
{
    const QFontMetricsF metrics(font());
    const qreal textWidth = std::max<qreal>(1, width - 2 * m_look.sidePadding - iconRoom());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, textWidth, 10000), textFlags(), text());
    // With minHeight 40, a text 19.2 high needs 20 + 16 = 36 and gets 40; one 38.4 high gets 39 +
    // 16 = 55.
    return std::max(m_look.minHeight, int(std::ceil(bounds.height())) + 2 * kVerticalPadding);
}

QSize KitButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Measured the way the label is drawn, so it never wraps at its own width.
    const QRectF natural = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignCenter, text());
    // Rounded up before the padding is added: a text 60.3 wide with 32 for the icon and a padding
    // of 16 gives 93 + 32 = 125, which leaves the text 61.
    const int width = int(std::ceil(natural.width() + iconRoom())) + 2 * m_look.sidePadding;
    return {width, heightForWidth(width)};
}

QSize KitButton::minimumSizeHint() const
{
    return {2 * m_look.sidePadding, m_look.minHeight};
}

QRectF KitButton::labelRect(const QRectF &area) const
{
    return area.adjusted(m_look.sidePadding, kVerticalPadding, -m_look.sidePadding, -kVerticalPadding);
}

void KitButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const QRectF area = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(area, m_look.radius, m_look.radius);

    // Disabled buttons fade to the surface's ink, as every disabled control does.
    const QColor disabledInk = atPercent(palette::tillText, 38);
    switch (m_look.kind) {
    case Kind::Filled:
        painter.fillPath(shape, enabled ? m_look.fill : atPercent(palette::tillText, 12));
        break;
    case Kind::Outlined: {
        // A pen 1 wide is centred on its path, so half a pixel of inset keeps the whole line
        // inside the widget.
        const QRectF inner = area.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(enabled ? m_look.outline : atPercent(palette::tillText, 12), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, m_look.radius - 0.5, m_look.radius - 0.5);
        break;
    }
    case Kind::Text:
        break;
    }
    kPressButtonStyle.paintBackground(painter, shape, isDown());
    // m_keyboardFocus keeps its value after the focus has left, so hasFocus() is needed too.
    if (hasFocus() && m_keyboardFocus) {
        painter.setPen(QPen(QColor::fromRgba(palette::accent), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), m_look.radius - 1, m_look.radius - 1);
    }
    painter.setPen(enabled ? m_look.label : disabledInk);
    QRectF label = labelRect(area);
    if (!m_look.icon.isNull()) {
        // The icon and the label's widest line centred as one, the icon on
        // the side the text starts from.
        const qreal room = iconRoom();
        const qreal iconWidth = room - 8;
        const qreal textWidth = std::ceil(
            QFontMetricsF(font())
                .boundingRect(QRectF(0, 0, std::max<qreal>(1, label.width() - room), label.height()),
                              textFlags(), text())
                .width());
        // For a label area from 16, 168 wide, with room 32 and text 60, the pair starts at 16 +
        // (168 - 32 - 60) / 2 = 54 and the text at 86; right to left, the text starts at 54 and
        // the icon at 122. A pair too wide starts at the area's left edge.
        const qreal left = label.left() + std::max<qreal>(0, (label.width() - room - textWidth) / 2);
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        const QRectF glyph(rightToLeft ? left + textWidth + 8 : left, label.top(), iconWidth, label.height());
        painter.setFont(iconFont(m_look.fontPx * 1.5));
        painter.drawText(glyph, Qt::AlignCenter, QString(m_look.icon));
        // The extra 1 keeps rounding from wrapping the widest line once more.
        label = QRectF(rightToLeft ? left : left + room, label.top(), textWidth + 1, label.height());
    }
    painter.setFont(font());
    painter.drawText(label, textFlags(), text());
}

void KitButton::focusInEvent(QFocusEvent *event)
{
    // A ring only for keyboard users: a tap needs no marking.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void KitButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

} // namespace velk::kit
