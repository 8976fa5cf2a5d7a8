/*
 * Paints a rounded, selectable button and animates its tile between two colours. After
 * construction, setData() takes in new data: it compares it with what the chip holds, then settles
 * the selection, the fade and the layout. The selection switches at once, while m_fill follows
 * through the animation and is the colour paintEvent() draws. sizeHint() and paintEvent() both
 * count a gap of 2 pixels between the lines, so a change to one needs the same change in the
 * other.
 */
#include "kit/till/chip.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "kit/till/till_controls.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace velk::kit {

namespace {

constexpr int kChipSidePadding = 16;
constexpr int kChipVerticalPadding = 8;
constexpr qreal kChipLabelPx = 16;
constexpr qreal kChipSecondPx = 14;

} // namespace

Chip::Chip(const QString &label, const std::optional<QString> &secondLine, bool selected, QWidget *parent)
    : QAbstractButton(parent)
    , m_second(secondLine)
    , m_selected(selected)
    , m_fill(fillFor(selected))
    , m_fade(new QVariantAnimation(this))
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // A tap does not take the focus, so it does not bring up the focus outline.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    kit::setFont(this, kChipLabelPx, 600);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fill = value.value<QColor>();
        update();
    });
}

void Chip::setData(const QString &label, const std::optional<QString> &secondLine, bool selected)
{
    // The order of the tests matters: once the has_value() results are known to be equal, a
    // present secondLine means that m_second can be dereferenced too.
    const bool resize = label != text() || secondLine.has_value() != m_second.has_value() ||
                        (secondLine && *secondLine != *m_second);
    // Dialogs hand every chip its data again on each tap: one that stays as
    // it was is not drawn again.
    if (!resize && selected == m_selected)
        return;
    setText(label);
    m_second = secondLine;
    if (selected != m_selected && !isVisible()) {
        // Not shown yet: a form filled before it opens shows its chips as
        // they are, without fading in from the other look.
        m_selected = selected;
        // A fade left running would overwrite m_fill with its next step.
        m_fade->stop();
        m_fill = fillFor(selected);
    } else if (selected != m_selected) {
        m_selected = selected;
        // start() does nothing on a running animation, so a fade under way has to be stopped
        // first. The new one sets out from the colour now on screen: a chip tapped back after 100
        // ms turns round from the mixed colour without a jump.
        m_fade->stop();
        m_fade->setStartValue(m_fill);
        m_fade->setEndValue(fillFor(selected));
        m_fade->start();
    }
    if (resize)
        updateGeometry();
    update();
}

QColor Chip::fillFor(bool selected)
{
    return rgba(selected ? palette::accent : kTillTile);
}

QSize Chip::sizeHint() const
{
    const QFontMetrics label(font());
    int width = label.horizontalAdvance(text());
    int height = label.height();
    if (m_second) {
        const QFontMetrics second(kit::font(kChipSecondPx));
        width = std::max(width, second.horizontalAdvance(*m_second));
        height += 2 + second.height();
    }
    // A text 50 pixels wide needs 50 + 2 × 16 = 82 and is raised to 96; one of 100 gives 132.
    return {std::max(kMinWidth, width + 2 * kChipSidePadding),
            std::max(kMinHeight, height + 2 * kChipVerticalPadding)};
}

QSize Chip::minimumSizeHint() const
{
    // The width may shrink to the minimum whatever the text, which is then elided; the height
    // keeps room for both lines.
    return {kMinWidth, sizeHint().height()};
}

void Chip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kTillRadius, kTillRadius);
    painter.fillPath(shape, m_fill);
    kPressButtonStyle.paintBackground(painter, shape, isDown());
    if (hasFocus()) {
        // The pen is centred on its path, so an inset of 1 keeps the 2-pixel outline inside the
        // widget.
        painter.setPen(QPen(rgba(palette::tillText), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kTillRadius - 1, kTillRadius - 1);
    }

    // Only half the side padding is taken off here, so a chip squeezed to 96 still has 80 pixels
    // for text before it is elided.
    const QRect area = rect().adjusted(kChipSidePadding / 2, kChipVerticalPadding, -kChipSidePadding / 2,
                                       -kChipVerticalPadding);
    const QFontMetrics labelMetrics(font());
    painter.setPen(rgba(palette::tillText));
    painter.setFont(font());
    if (!m_second) {
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine,
                         labelMetrics.elidedText(text(), Qt::ElideRight, area.width()));
        return;
    }
    const QFont secondFont = kit::font(kChipSecondPx);
    const QFontMetrics secondMetrics(secondFont);
    const int block = labelMetrics.height() + 2 + secondMetrics.height();
    const int top = area.top() + (area.height() - block) / 2;
    painter.drawText(QRect(area.left(), top, area.width(), labelMetrics.height()), Qt::AlignCenter,
                     labelMetrics.elidedText(text(), Qt::ElideRight, area.width()));
    painter.setFont(secondFont);
    painter.setPen(m_selected ? rgba(palette::tillText) : rgba(palette::tillSecondary));
    painter.drawText(
        QRect(area.left(), top + labelMetrics.height() + 2, area.width(), secondMetrics.height()),
        Qt::AlignCenter, secondMetrics.elidedText(*m_second, Qt::ElideRight, area.width()));
}

void Chip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

} // namespace velk::kit
