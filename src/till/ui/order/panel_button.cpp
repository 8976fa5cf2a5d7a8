/*
 * Draws and measures one kind of button in five shapes, all described by a Look value. setLook()
 * stores the look and requests a new layout or a repaint; sizeHint() and paintEvent() then work
 * from the stored look. Both take fonts from labelFont() and icon sizes from glyphSize(), and the
 * paddings in one have to match those in the other, or labels get cut short.
 */
#include "till/ui/order/panel_button.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextOption>

#include <algorithm>

namespace velk::till {

namespace {

// Corner radius of the Tool and Action shapes; a chip uses half its height and the other shapes a
// smaller fixed radius.
constexpr qreal kRadius = 10;

QFont labelFont(PanelButton::Shape shape, bool strong)
{
    switch (shape) {
    case PanelButton::Shape::Tool:
        return kit::font(12, 600);
    case PanelButton::Shape::Chip:
        return kit::font(13, 600);
    case PanelButton::Shape::Meta:
        return kit::font(13, strong ? 700 : 500);
    case PanelButton::Shape::Action:
        return kit::font(15, 700);
    case PanelButton::Shape::Icon:
        break;
    }
    return kit::font(13);
}

// The tool's label size, stepped down to the smallest that stays readable
// until the label fits the width.
QFont toolLabelFont(const QString &label, int width)
{
    constexpr int kLargest = 12;
    constexpr int kSmallest = 9;
    // Sizes 12, 11 and 10 are measured in turn and the first that fits is used. Size 9 is returned
    // without measuring, so the caller still has to elide the label.
    for (int px = kLargest; px > kSmallest; --px) {
        const QFont font = kit::font(px, 600);
        if (QFontMetrics(font).horizontalAdvance(label) <= width)
            return font;
    }
    return kit::font(kSmallest, 600);
}

int glyphSize(PanelButton::Shape shape)
{
    switch (shape) {
    case PanelButton::Shape::Tool:
        return 22;
    case PanelButton::Shape::Action:
        return 24;
    case PanelButton::Shape::Icon:
        return 20;
    default:
        return 16;
    }
}

} // namespace

PanelButton::PanelButton(Look look, QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setLook(look);
    // The size hint depends on font metrics, so a change of text scale needs a new layout as well
    // as a repaint. With this as the context object, the connection ends when the button is
    // destroyed.
    connect(&kit::TextScale::instance(), &kit::TextScale::changed, this, [this] {
        updateGeometry();
        update();
    });
}

// Does nothing for a look that is already shown. The button's own text is compared too, so a
// caption changed through setText() is put back.
void PanelButton::setLook(const Look &look)
{
    if (look == m_look && text() == look.label)
        return;
    // Worked out before m_look is overwritten, as it compares the old look with the new one.
    const bool resized = look.label != m_look.label || look.shape != m_look.shape || look.icon != m_look.icon;
    m_look = look;
    setText(look.label);
    setAccessibleName(look.label);
    // Tools and actions share out the width of their row, while the other shapes keep the width of
    // their content.
    const QSizePolicy::Policy horizontal = look.shape == Shape::Tool || look.shape == Shape::Action
                                               ? QSizePolicy::Expanding
                                               : QSizePolicy::Fixed;
    setSizePolicy(horizontal, QSizePolicy::Fixed);
    if (resized)
        updateGeometry();
    update();
}

// Measures the content with the same icon sizes and gaps that paintEvent() uses. A chip with an
// icon and a 50-pixel label is 14 + 16 + 6 + 51 + 14 = 101 wide, the label counting one extra
// pixel; without the icon it is 79.
QSize PanelButton::sizeHint() const
{
    const QFontMetrics metrics(labelFont(m_look.shape, m_look.strong));
    const int icon = m_look.icon.isNull() ? 0 : glyphSize(m_look.shape);
    const int text = m_look.label.isEmpty() ? 0 : metrics.horizontalAdvance(m_look.label) + 1;
    switch (m_look.shape) {
    case Shape::Tool:
        return {std::max(40, text + 8), 8 + icon + 2 + metrics.height() + 8};
    case Shape::Chip:
        return {14 + (icon ? icon + 6 : 0) + text + 14, std::max(34, metrics.height() + 14)};
    case Shape::Meta:
        return {(icon ? icon + 4 : 0) + text, std::max(icon, metrics.height()) + 4};
    case Shape::Action:
        return {40, 48};
    case Shape::Icon:
        return {icon + 16, icon + 16};
    }
    return {};
}

// Tools and actions may shrink to 24 pixels so that a full row fits a narrow panel; the other
// shapes do not go below their hint.
QSize PanelButton::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    if (m_look.shape == Shape::Tool || m_look.shape == Shape::Action)
        return {24, hint.height()};
    return hint;
}

// Picks the colour of icon and label, the first match winning: disabled comes before destructive,
// then strong, then highlighted.
QColor PanelButton::ink() const
{
    if (!isEnabled())
        return kit::rgba(kit::palette::tillDisabled);
    if (m_look.destructive)
        return kit::rgba(kit::palette::error);
    if (m_look.strong)
        return kit::rgba(kit::palette::warning);
    // A highlighted chip is left out because its background is already the accent colour, and
    // accent text would vanish on it.
    if (m_look.highlighted && m_look.shape != Shape::Chip)
        return kit::rgba(kit::palette::accent);
    if (m_look.shape == Shape::Meta)
        return kit::rgba(kit::palette::tillSecondary);
    return kit::rgba(kit::palette::tillText);
}

void PanelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps a one-pixel outline inside the widget: at a width of 100 the line
    // is centred on 0.5 and 99.5 and covers 0 to 1 and 99 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor color = ink();

    QPainterPath shape;
    switch (m_look.shape) {
    case Shape::Tool:
    case Shape::Action:
        shape.addRoundedRect(box, kRadius, kRadius);
        painter.fillPath(shape, m_look.highlighted && isEnabled() ? kit::atPercent(kit::palette::accent, 16)
                                                                  : kit::rgba(kit::palette::tillSurface));
        break;
    case Shape::Chip:
        shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
        if (m_look.highlighted) {
            painter.fillPath(shape, kit::rgba(kit::palette::accent));
        } else {
            painter.setPen(QPen(kit::rgba(kit::palette::tillOutline), 1));
            painter.drawPath(shape);
        }
        break;
    case Shape::Meta:
    case Shape::Icon:
        // These shapes have no background of their own; the path is only needed for the press tint
        // below.
        shape.addRoundedRect(box, 6, 6);
        break;
    }
    if (isDown())
        painter.fillPath(shape, kit::rgba(kit::palette::pressTint));

    const QFont font = labelFont(m_look.shape, m_look.strong);
    const QFontMetrics metrics(font);
    const int icon = m_look.icon.isNull() ? 0 : glyphSize(m_look.shape);
    painter.setPen(color);
    const QRect area = rect();
    switch (m_look.shape) {
    case Shape::Tool: {
        // Centres icon, gap and label as one block. The label's height is taken at the full size,
        // so the icon stays put when the label is drawn smaller.
        const int top = (area.height() - (icon + 2 + metrics.height())) / 2;
        painter.setFont(kit::iconFont(icon));
        painter.drawText(QRect(0, top, area.width(), icon), Qt::AlignCenter, QString(m_look.icon));
        // A long word in a narrow tool ("Лояльность", "Kechiktirish") gets a
        // smaller size before it loses letters.
        const QFont fitted = toolLabelFont(m_look.label, area.width() - 8);
        painter.setFont(fitted);
        painter.drawText(QRect(4, top + icon + 2, area.width() - 8, metrics.height()), Qt::AlignCenter,
                         QFontMetrics(fitted).elidedText(m_look.label, Qt::ElideRight, area.width() - 8));
        break;
    }
    case Shape::Action:
    case Shape::Icon:
        if (!m_look.icon.isNull()) {
            painter.setFont(kit::iconFont(icon));
            painter.drawText(area, Qt::AlignCenter, QString(m_look.icon));
        } else {
            painter.setFont(font);
            painter.drawText(area, Qt::AlignCenter, m_look.label);
        }
        break;
    case Shape::Chip:
    case Shape::Meta: {
        const int pad = m_look.shape == Shape::Chip ? 14 : 0;
        int x = pad;
        if (m_look.highlighted && m_look.shape == Shape::Chip)
            painter.setPen(kit::rgba(kit::palette::tillText));
        if (icon) {
            painter.setFont(kit::iconFont(icon));
            // Positions are computed left to right and mirrored for right-to-left layouts. In a
            // chip 100 wide, an icon at x 14 and 16 wide moves to x 70.
            painter.drawText(QStyle::visualRect(layoutDirection(), area, QRect(x, 0, icon, area.height())),
                             Qt::AlignCenter, QString(m_look.icon));
            x += icon + (m_look.shape == Shape::Chip ? 6 : 4);
        }
        painter.setFont(font);
        const QRect text(x, 0, std::max(0, area.width() - x - pad), area.height());
        // visualAlignment() resolves the side here, so forcing the text direction below does not
        // move the label to the other edge.
        QTextOption option(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading | Qt::AlignVCenter));
        // Figures such as times and counts are laid out left to right even in a right-to-left
        // language, which keeps their parts in order.
        if (m_look.figures)
            option.setTextDirection(Qt::LeftToRight);
        painter.drawText(QRectF(QStyle::visualRect(layoutDirection(), area, text)),
                         metrics.elidedText(m_look.label, Qt::ElideRight, text.width()), option);
        break;
    }
    }
}

// ink() and the tool and action background depend on the enabled state, so a change of it has to
// repaint the button.
void PanelButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

} // namespace velk::till
