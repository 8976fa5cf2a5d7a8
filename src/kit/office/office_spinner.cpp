/*
 * Draws a three-quarter arc and turns it on a timer that runs from the show event to the hide
 * event, so a hidden spinner costs no ticks.
 */
#include "kit/office/office_spinner.h"

#include "kit/theme.h"

#include <QPainter>

namespace velk::kit {

OfficeSpinner::OfficeSpinner(QRgb colour, int diameter, qreal stroke, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_diameter(diameter)
    , m_stroke(stroke)
{
    setMinimumSize(diameter, diameter);
    setObjectName(QStringLiteral("officeSpinner"));
}

void OfficeSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the pen lies outside the path, so the circle is smaller by one stroke to stay within
    // the diameter.
    QRectF circle(0, 0, m_diameter - m_stroke, m_diameter - m_stroke);
    circle.moveCenter(QRectF(rect()).center());
    painter.setPen(QPen(rgba(m_colour), m_stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise; the minus sign turns the spinner
    // clockwise.
    painter.drawArc(circle, -m_angle * 16, 270 * 16);
}

void OfficeSpinner::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer)
        return;
    // Steps of 12 degrees make a turn in 30 ticks, about a second.
    m_angle = (m_angle + 12) % 360;
    update();
}

void OfficeSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_timer)
        m_timer = startTimer(33);
}

void OfficeSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

QWidget *officeLoading(QWidget *parent)
{
    return new OfficeSpinner(palette::accent, 36, 4, parent);
}

} // namespace velk::kit
