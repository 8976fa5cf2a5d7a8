/*
 * Paints one bar per value with labels below, and turns presses into taps or tooltips. Painting,
 * hit testing and tooltip placement all go through slotRect(), so they agree on gaps and on
 * right-to-left order. A press stores its slot and starts a timer; either the timer fires and
 * shows the tooltip, or the release on the same slot calls onTap. Hovering reaches the same
 * tooltip through event().
 */
#include "kit/office/office_bar_chart.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "platform/clock.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QToolTip>

namespace velk::kit {

OfficeBarChart::OfficeBarChart(OfficeBars bars, QWidget *parent)
    : QWidget(parent)
    , m_bars(std::move(bars))
{
    // axisLabel() takes the index modulo this step, so it must not be zero.
    m_bars.labelStep = std::max(1, m_bars.labelStep);
    m_hold = new ClockTimer(this);
    m_hold->setSingleShot(true);
    connect(m_hold, &ClockTimer::timeout, this, &OfficeBarChart::held);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kBarArea + kLabelGap + labelRowHeight());
}

int OfficeBarChart::gapFor(int count)
{
    return count < 15 ? 6 : 2;
}

// Scales against the largest value. For {0, 1, 50, 200} the shares are 0.01, 0.02, 0.25 and 1: a
// zero leaves a stub, and 1 of 200 (0.005) is raised to 0.02 so it still stands taller than a
// zero. A negative value also ends at 0.02, and an index outside the list gives 0.
double OfficeBarChart::barFraction(const QList<double> &values, int index)
{
    if (index < 0 || index >= values.size())
        return 0;
    double maximum = 0;
    for (double v : values)
        maximum = std::max(maximum, v);
    const double value = values[index];
    if (value == 0)
        return 0.01;
    return std::clamp(value / (maximum == 0 ? 1 : maximum), 0.02, 1.0);
}

double OfficeBarChart::barOpacity(const OfficeBars &bars, int index)
{
    // A zero stays faint even when it is the highlighted bar, because this test comes first.
    if (index >= 0 && index < bars.values.size() && bars.values[index] == 0)
        return 0.15;
    if (!bars.highlighted || *bars.highlighted == index)
        return 0.9;
    return 0.45;
}

// True for an empty list too, and when no value is above zero.
bool OfficeBarChart::isEmptyChart() const
{
    double maximum = 0;
    for (double v : m_bars.values)
        maximum = std::max(maximum, v);
    return maximum == 0;
}

int OfficeBarChart::labelRowHeight() const
{
    return QFontMetrics(kit::font(10, 700)).height();
}

qreal OfficeBarChart::slotWidth(int count) const
{
    if (count <= 0)
        return 0;
    // Gaps lie between slots only, one fewer than the slots. At width 320 with 4 values that
    // leaves 320 - 18 = 302, so 75.5 each. In a very narrow widget the gaps can exceed the width,
    // hence the floor of 0.
    return std::max<qreal>(0, (width() - gapFor(count) * (count - 1)) / qreal(count));
}

QRectF OfficeBarChart::slotRect(int index) const
{
    const int count = int(m_bars.values.size());
    if (index < 0 || index >= count)
        return {};
    const qreal slot = slotWidth(count);
    qreal x = index * (slot + gapFor(count));
    // Mirrored about the widget: with those 4 slots, slot 1 starts at 81.5, or at 320 - 81.5 -
    // 75.5 = 163 from right to left.
    if (layoutDirection() == Qt::RightToLeft)
        x = width() - x - slot;
    return {x, 0, slot, qreal(kBarArea)};
}

QRectF OfficeBarChart::barRect(int index) const
{
    const QRectF slot = slotRect(index);
    const qreal height = barFraction(m_bars.values, index) * kBarArea;
    // Bars stand on the slot's bottom edge: a share of 0.25 is 40 px high and starts at 120.
    return {slot.left(), slot.bottom() - height, slot.width(), height};
}

QString OfficeBarChart::axisLabel(int index) const
{
    if (index < 0 || index >= m_bars.labels.size() || index % m_bars.labelStep != 0)
        return {};
    return m_bars.labels[index];
}

QSize OfficeBarChart::sizeHint() const
{
    return {320, kBarArea + kLabelGap + labelRowHeight()};
}

QSize OfficeBarChart::minimumSizeHint() const
{
    // No minimum width, so the page can shrink the chart and the slots narrow with it.
    return {0, sizeHint().height()};
}

void OfficeBarChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_bars.values.size(); ++i) {
        const QRectF bar = barRect(i);
        QPainterPath path;
        // The radius is at most half the shorter side; the stub of a zero is 1.6 px high and gets
        // 0.8 at most, so its curves stay inside the bar.
        const qreal r = std::min<qreal>(3, std::min(bar.width(), bar.height()) / 2);
        // Rounded at the top corners only.
        path.moveTo(bar.left(), bar.bottom());
        path.lineTo(bar.left(), bar.top() + r);
        path.quadTo(bar.left(), bar.top(), bar.left() + r, bar.top());
        path.lineTo(bar.right() - r, bar.top());
        path.quadTo(bar.right(), bar.top(), bar.right(), bar.top() + r);
        path.lineTo(bar.right(), bar.bottom());
        path.closeSubpath();
        QColor colour = rgba(palette::accent);
        colour.setAlphaF(barOpacity(m_bars, i));
        painter.setBrush(colour);
        painter.drawPath(path);
    }
    if (isEmptyChart() && m_bars.emptyText) {
        painter.setFont(kit::font(13));
        painter.setPen(rgba(palette::officeSecondary));
        painter.drawText(QRect(0, 0, width(), kBarArea), Qt::AlignCenter, *m_bars.emptyText);
    }
    // Axis labels: cells as wide as the bars' slots, one per label.
    const int labels = int(m_bars.labels.size());
    if (labels == 0)
        return;
    // The cells are counted from the labels, not the values, so they line up with the bars only
    // when both lists have the same length.
    const qreal cell = std::max<qreal>(0, (width() - gapFor(labels) * (labels - 1)) / qreal(labels));
    const int top = kBarArea + kLabelGap;
    for (int j = 0; j < labels; ++j) {
        const QString text = axisLabel(j);
        if (text.isEmpty())
            continue;
        const bool highlighted = m_bars.highlighted && *m_bars.highlighted == j;
        painter.setFont(kit::font(10, highlighted ? 700 : 400));
        painter.setPen(rgba(highlighted ? palette::officeText : palette::officeSecondary));
        qreal x = j * (cell + gapFor(labels));
        if (layoutDirection() == Qt::RightToLeft)
            x = width() - x - cell;
        // Not cut: a long label may run past its cell.
        const QRectF area(x - 100, top, cell + 200, labelRowHeight());
        // The area grows by 100 on both sides, which keeps the text centred on its cell.
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    }
}

// Tests the full height of the slot, so a tap above a short bar counts. Gaps and the label row
// give -1.
int OfficeBarChart::slotAt(const QPointF &point) const
{
    for (int i = 0; i < m_bars.values.size(); ++i) {
        if (slotRect(i).contains(point))
            return i;
    }
    return -1;
}

void OfficeBarChart::mousePressEvent(QMouseEvent *event)
{
    m_pressedSlot = slotAt(event->position());
    m_heldLong = false;
    if (m_pressedSlot >= 0)
        m_hold->start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
}

void OfficeBarChart::mouseMoveEvent(QMouseEvent *event)
{
    // Sliding off the slot is no long press.
    if (m_pressedSlot >= 0 && slotAt(event->position()) != m_pressedSlot)
        m_hold->stop();
}

void OfficeBarChart::mouseReleaseEvent(QMouseEvent *event)
{
    m_hold->stop();
    const int index = slotAt(event->position());
    // Sliding off and back to the same slot still ends as a tap; only the long press is lost, as
    // the timer is not started again.
    const bool tap = index >= 0 && index == m_pressedSlot && !m_heldLong;
    // The press is cleared before the callback runs, so onTap finds the chart ready for the next
    // one.
    m_pressedSlot = -1;
    m_heldLong = false;
    if (tap && m_bars.onTap)
        m_bars.onTap(index);
}

void OfficeBarChart::held()
{
    if (m_pressedSlot < 0)
        return;
    m_heldLong = true;
    const QRectF slot = slotRect(m_pressedSlot);
    // Anchored to the top centre of the slot, not to the finger, so it sits in one place for the
    // whole slot.
    showTooltip(m_pressedSlot, mapToGlobal(QPointF(slot.center().x(), slot.top())).toPoint());
}

void OfficeBarChart::showTooltip(int index, const QPoint &globalPos)
{
    if (index >= 0 && index < m_bars.tooltips.size() && !m_bars.tooltips[index].isEmpty())
        QToolTip::showText(globalPos, m_bars.tooltips[index], this);
    else
        QToolTip::hideText();
}

bool OfficeBarChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Off the slots the index is -1, which hides a tooltip left over from a neighbouring slot.
        showTooltip(slotAt(help->pos()), help->globalPos());
        return true;
    }
    return QWidget::event(event);
}

} // namespace velk::kit
