/*
 * Moves a stretch across the widget by a 30 ms timer that showing starts and hiding kills.
 */
#include "kit/office/busy_line.h"

#include "kit/theme.h"

#include <QPainter>

namespace velk::kit {

BusyLine::BusyLine(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(3);
}

void BusyLine::showEvent(QShowEvent *)
{
    if (!m_timer)
        m_timer = startTimer(30);
}

void BusyLine::hideEvent(QHideEvent *)
{
    if (m_timer)
        killTimer(m_timer);
    m_timer = 0;
}

void BusyLine::timerEvent(QTimerEvent *)
{
    m_phase = (m_phase + 2) % 100;
    update();
}

void BusyLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), atPercent(palette::accent, 25));
    const int span = width() / 3;
    // At width 300 the stretch is 100 wide: phase 0 puts it at -100, just outside, phase 50 at
    // 100.
    const int x = (width() + span) * m_phase / 100 - span;
    painter.fillRect(QRect(x, 0, span, height()), rgba(palette::accent));
}

} // namespace velk::kit
