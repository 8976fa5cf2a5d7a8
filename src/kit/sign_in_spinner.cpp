/*
 * Draws a three-quarter arc whose start angle is driven by an endless animation, which runs only
 * between the show and hide events.
 */
#include "kit/sign_in_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

namespace velk::kit {

SignInSpinner::SignInSpinner(int diameter, const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_colour(colour)
    , m_spin(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // 0 and 360 degrees look the same, so the loop wraps without a jump.
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
}

void SignInSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A diameter of 40 gives a stroke of 5; from 16 down it stays at 2.
    const qreal stroke = qMax(2.0, m_diameter / 8.0);
    QPen pen(m_colour, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF arc = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // Angles count in sixteenths of a degree, anticlockwise, so the minus makes it turn clockwise.
    painter.drawArc(arc, int(-m_angle * 16), 270 * 16);
}

void SignInSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_spin->start();
}

void SignInSpinner::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

} // namespace velk::kit
