/*
 * Wraps and paints plain text with a fixed distance between lines, whatever height the font's
 * glyphs have. heightForWidth() and paintEvent() both go through layOut() with the same width and
 * advance, so the height asked for matches the lines drawn. A change to the wrapping or the
 * spacing belongs in layOut(), or the two would drift apart.
 */
#include "kit/text_block.h"

#include "kit/fonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

namespace velk::kit {

namespace {

// Lays the text out in lines of the given width, one `advance` apart, each
// line's glyphs centred in its advance. Tall scripts (Arabic marks) may reach
// beyond their advance; the overflow is returned so the block can make room.
struct Laid
{
    int lines = 0;
    // How far a line reaches beyond its advance on one side, in pixels; 0 when all lines fit.
    qreal overflow = 0;
};

Laid layOut(QTextLayout &layout, Qt::LayoutDirection direction, Qt::Alignment alignment, qreal width,
            qreal advance, qreal top = 0)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    // QTextLayout reads left as left: the start of a right-to-left text is its right.
    option.setAlignment(QStyle::visualAlignment(direction, alignment));
    layout.setTextOption(option);
    Laid laid;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(1, width));
        const qreal natural = line.ascent() + line.descent();
        // With an advance of 20 and glyphs 16 high, the lines start at 2, 22, 42. Glyphs 24 high
        // start at -2, which gives an overflow of 2.
        line.setPosition(QPointF(0, top + laid.lines * advance + (advance - natural) / 2));
        laid.overflow = std::max(laid.overflow, (natural - advance) / 2);
        ++laid.lines;
    }
    layout.endLayout();
    return laid;
}

} // namespace

TextBlock::TextBlock(const QString &text, qreal px, int weight, qreal lineHeight, const QColor &colour,
                     QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_lineHeight(lineHeight)
    , m_colour(colour)
{
    kit::setFont(this, px, weight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth(), and wrapped lines would be cut
    // off.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void TextBlock::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void TextBlock::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

// Centring moves the lines but does not break them differently, so the size stays and a repaint is
// enough.
void TextBlock::setCentred(bool centred)
{
    m_centred = centred;
    update();
}

qreal TextBlock::lineAdvance() const
{
    // Rounded up to whole pixels: 16 px at 1.35 is 21.6, so 22.
    return std::ceil(font().pixelSize() * m_lineHeight);
}

int TextBlock::heightForWidth(int width) const
{
    // An empty text is measured as one space and keeps the height of a line.
    QTextLayout layout(m_text.isEmpty() ? QStringLiteral(" ") : m_text, font());
    const Laid laid = layOut(layout, layoutDirection(), Qt::AlignLeading, width, lineAdvance());
    // The overflow counts twice, above the first line and below the last: two lines of 20 with an
    // overflow of 2 need 44.
    return int(std::ceil(lineAdvance() * laid.lines + 2 * laid.overflow));
}

QSize TextBlock::sizeHint() const
{
    const qreal natural = QFontMetricsF(font()).horizontalAdvance(m_text);
    // Prefers a single line up to 480 px; a text 900 px long asks for 480 and the height of its
    // wrapped lines.
    const int width = int(std::ceil(std::min<qreal>(natural, 480)));
    return {std::max(1, width), heightForWidth(std::max(1, width))};
}

QSize TextBlock::minimumSizeHint() const
{
    // No minimum width, so a layout may narrow the block and let it wrap.
    return {0, int(lineAdvance())};
}

void TextBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_colour);
    const Qt::Alignment alignment = m_centred ? Qt::AlignHCenter : Qt::AlignLeading;
    // Two passes: the first only finds the overflow, which the second needs as its top offset so
    // that tall marks on the first line are not cut off.
    QTextLayout measure(m_text, font());
    const qreal overflow = layOut(measure, layoutDirection(), alignment, width(), lineAdvance()).overflow;
    QTextLayout layout(m_text, font());
    layOut(layout, layoutDirection(), alignment, width(), lineAdvance(), overflow);
    layout.draw(&painter, QPointF(0, 0));
}

void TextBlock::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace velk::kit
