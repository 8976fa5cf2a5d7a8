/*
 * Measures and paints wrapped text with a line limit. heightForWidth() and paintEvent() both get
 * their lines from linesAt(), so the height asked for and the lines drawn agree for the same
 * width. Lines are worked out anew each time and not stored, so a change of text or font needs
 * just a new layout and a repaint.
 */
#include "kit/clamped_text.h"

#include "kit/clamped_lines.h"
#include "kit/fonts.h"
#include "kit/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace velk::kit {

ClampedText::ClampedText(qreal px, int weight, QRgb colour, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_colour(rgba(colour))
    , m_maxLines(std::max(1, maxLines))
{
    kit::setFont(this, px, weight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void ClampedText::setColour(QRgb colour)
{
    m_colour = rgba(colour);
    update();
}

void ClampedText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QStringList ClampedText::linesAt(int width) const
{
    return clampedLines(m_text, font(), width, m_maxLines);
}

int ClampedText::heightForWidth(int width) const
{
    // Empty text still counts as one line, so the widget does not collapse.
    const int lines = std::max<qsizetype>(1, linesAt(width).size());
    return lines * QFontMetrics(font()).height();
}

QSize ClampedText::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int natural = metrics.horizontalAdvance(m_text);
    return {natural, metrics.height()};
}

QSize ClampedText::minimumSizeHint() const
{
    // No least width: a layout may squeeze the widget, and the text then wraps or is cut.
    return {0, QFontMetrics(font()).height()};
}

void ClampedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_colour);
    const int lineHeight = QFontMetrics(font()).height();
    const QStringList lines = linesAt(width());
    // visualAlignment() settles left or right by the widget's direction and marks it absolute, so
    // drawText() does not mirror it again for a right-to-left line.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), m_alignment & Qt::AlignHorizontal_Mask);
    // Two lines of 20 centred in a height of 60 start at 10; lines taller than the widget start at
    // 0.
    int top = 0;
    if (m_alignment & Qt::AlignVCenter)
        top = std::max<int>(0, (height() - int(lines.size()) * lineHeight) / 2);
    for (const QString &line : lines) {
        const int flags = int(horizontal | Qt::AlignVCenter) |
                          (line.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
        painter.drawText(QRect(0, top, width(), lineHeight), flags, line);
        top += lineHeight;
    }
}

void ClampedText::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

} // namespace velk::kit
