/*
 * Turns mouse and key input into one tap callback and repaints the tint as the state changes. A
 * left press sets the pressed state, and a release runs the action only if nothing cleared that
 * state in between. Changes to it go through setPressed(), which keeps repaint and signal in step.
 */
#include "kit/press_ink.h"

#include "kit/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velk::kit {

PressInk::PressInk(QWidget *content, QWidget *parent)
    : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    setFocusable(false);
    setContent(content);
}

void PressInk::setContent(QWidget *content)
{
    // Without this check, setting the same widget again would delete it and then add the dangling
    // pointer to the layout.
    if (content == m_content)
        return;
    // The wrapper owns its content; deleting the old widget also takes it out of the layout.
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void PressInk::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!m_onTap)
        setPressed(false);
}

void PressInk::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void PressInk::setFocusable(bool focusable)
{
    setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
}

void PressInk::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void PressInk::setPressed(bool pressed)
{
    // Repeated clears, such as a release after a drag out, emit no second signal.
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    update();
    Q_EMIT pressedChanged(pressed);
}

void PressInk::paintEvent(QPaintEvent *)
{
    if (!isTinted())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(shape, pressOverlay().first);
}

void PressInk::mousePressEvent(QMouseEvent *event)
{
    // An ignored press goes on to the parent widget.
    if (!m_onTap || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setPressed(true);
    event->accept();
}

void PressInk::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging out cancels the tap for good: moving back in does not set the state again.
    if (m_pressed && !rect().contains(event->position().toPoint()))
        setPressed(false);
    event->accept();
}

void PressInk::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out first, because setPressed(false) clears m_pressed.
    const bool tap =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    setPressed(false);
    event->accept();
    // Listeners of pressedChanged() have just run and may have removed the action, so it is
    // checked again.
    if (tap && m_onTap) {
        auto onTap = m_onTap; // the action may replace it
        onTap();
    }
}

void PressInk::keyPressEvent(QKeyEvent *event)
{
    if (m_onTap &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // A copy here too, so a callback that calls setOnTap() does not destroy the function being
        // run.
        auto onTap = m_onTap;
        onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PressInk::event(QEvent *event)
{
    // The gesture ends without a tap when the pointer is taken away.
    if (event->type() == QEvent::Leave || event->type() == QEvent::UngrabMouse ||
        event->type() == QEvent::Hide || event->type() == QEvent::TouchCancel)
        setPressed(false);
    return QWidget::event(event);
}

} // namespace velk::kit
