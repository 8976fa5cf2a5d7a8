/*
 * A settings button that shows a colour as a swatch beside its stored text. setStored() keeps the
 * text as it came, and swatch() turns it into a colour at each paint, so the two cannot drift
 * apart. The field only displays: choosing a colour is left to whoever handles the click.
 */
#include "displays/ui/board_colour_field.h"

#include "displays/ui/pickup_board_view.h"
#include "kit/fonts.h"
#include "kit/theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace velk::displays {

namespace {

constexpr int kSwatch = 24;
constexpr int kLabelPx = 12;
constexpr int kTextPx = 15;

} // namespace

BoardColourField::BoardColourField(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_label(label)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BoardColourField::setLabel(const QString &label)
{
    m_label = label;
    update();
}

void BoardColourField::setStored(const std::optional<QString> &text)
{
    // No stored text and a stored "#000000" look the same here, so going from one to the other
    // repaints nothing.
    const QString shown = text.value_or(QStringLiteral("#000000"));
    if (shown == m_text)
        return;
    m_text = shown;
    setAccessibleName(m_label + u' ' + m_text);
    update();
}

QColor BoardColourField::swatch() const
{
    return boardColor(m_text);
}

QSize BoardColourField::sizeHint() const
{
    return {140, 70};
}

QSize BoardColourField::minimumSizeHint() const
{
    return {80, 70};
}

void BoardColourField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setFont(kit::font(kLabelPx, 400));
    painter.setPen(QColor::fromRgba(palette::officeSecondary));
    const QRectF labelBox(area.left(), area.top(), area.width(), 18);
    painter.drawText(labelBox, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     QFontMetricsF(painter.font()).elidedText(m_label, Qt::ElideRight, area.width()));
    // The label takes the top 18 pixels and a gap of 4 follows, so the box starts at 22.
    const QRectF box(area.left(), area.top() + 22, area.width(), area.height() - 22);
    painter.setPen(QPen(QColor::fromRgba(palette::officeOutline), 1));
    painter.setBrush(isDown() ? QColor(0, 0, 0, 20) : QColor(Qt::transparent));
    painter.drawRoundedRect(box, 10, 10);
    const qreal swatchX = rtl ? box.right() - 10 - kSwatch : box.left() + 10;
    const QRectF swatchBox(swatchX, box.center().y() - kSwatch / 2.0, kSwatch, kSwatch);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.setBrush(swatch());
    painter.drawRoundedRect(swatchBox, 6, 6);
    // This is the widget's own palette(), apart from the palette namespace used above.
    painter.setPen(palette().color(QPalette::WindowText));
    // The text gets what the swatch leaves. In a box 139 wide the swatch ends at 34, and with 6
    // pixels of air on either side 93 remain; the mirrored layout gives the same width.
    const QRectF textBox =
        rtl ? QRectF(box.left() + 6, box.top(), swatchBox.left() - 6 - box.left() - 6, box.height())
            : QRectF(swatchBox.right() + 6, box.top(), box.right() - 6 - swatchBox.right() - 6, box.height());
    // Four in a row leave little room: the code is worth a smaller letter
    // before it is cut.
    for (const int px : {kTextPx, 13, 12}) {
        // The painter keeps the last font tried, so a text too wide even at 12 is drawn at 12 and
        // elided.
        painter.setFont(kit::font(px, 500));
        if (QFontMetricsF(painter.font()).horizontalAdvance(m_text) <= textBox.width())
            break;
    }
    painter.drawText(textBox, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     QFontMetricsF(painter.font()).elidedText(m_text, Qt::ElideRight, textBox.width()));
}

} // namespace velk::displays
