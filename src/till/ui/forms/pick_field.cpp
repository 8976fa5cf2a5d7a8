/*
 * Measures and paints a button that looks like an input field: a rounded tile, an icon at the
 * leading edge and one line of text after it. The size hints and paintEvent build on the same
 * padding, icon and gap constants, so a change to the layout has to be made in both. Horizontal
 * positions are worked out left to right and then mirrored for right-to-left layouts.
 */
#include "till/ui/forms/pick_field.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "kit/till/till_controls.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace velk::till {

namespace {

constexpr int kPickPadding = 14;
constexpr int kPickIconPx = 18;
constexpr int kPickIconGap = 10;
constexpr int kPickHeight = 52;

} // namespace

PickField::PickField(const QString &text, QChar icon, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    kit::setFont(this, 15);
}

QSize PickField::sizeHint() const
{
    // A text 100 wide gives 28 + 18 + 10 + 100 = 156. The height stays 52 until the font is taller
    // than 24, then grows with it.
    const QFontMetrics metrics(font());
    return {2 * kPickPadding + kPickIconPx + kPickIconGap + metrics.horizontalAdvance(text()),
            std::max(kPickHeight, metrics.height() + 2 * kPickPadding)};
}

QSize PickField::minimumSizeHint() const
{
    // Leaves the text out, so a layout may squeeze the field to 56 wide; paintEvent then elides
    // the text.
    return {2 * kPickPadding + kPickIconPx + kPickIconGap, sizeHint().height()};
}

void PickField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kTillRadius, kTillRadius);
    painter.fillPath(shape, rgba(kTillTile));
    kPressButtonStyle.paintBackground(painter, shape, isDown());

    const Qt::LayoutDirection direction = layoutDirection();
    const QRect inner = rect().adjusted(kPickPadding, 0, -kPickPadding, 0);
    const QRect iconBox = QStyle::visualRect(direction, inner, QRect(inner.left(), 0, kPickIconPx, height()));
    painter.setFont(kit::iconFont(kPickIconPx));
    painter.setPen(rgba(palette::tillSecondary));
    painter.drawText(iconBox, Qt::AlignCenter, QString(m_icon));

    const int textStart = kPickIconPx + kPickIconGap;
    const QRect textBox = QStyle::visualRect(
        direction, inner, QRect(inner.left() + textStart, 0, inner.width() - textStart, height()));
    painter.setFont(font());
    painter.setPen(rgba(palette::tillText));
    const QFontMetrics metrics(font());
    // visualAlignment also marks the result as absolute, so the painter does not flip it a second
    // time.
    painter.drawText(textBox, Qt::AlignVCenter | QStyle::visualAlignment(direction, Qt::AlignLeft),
                     metrics.elidedText(text(), Qt::ElideRight, textBox.width()));
}

} // namespace velk::till
