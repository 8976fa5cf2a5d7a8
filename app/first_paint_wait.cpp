#include "first_paint_wait.h"

#include <QEvent>
#include <QTimer>

#include "platform/signal_awaiter.h"

namespace velk {

QCoro::Task<> FirstPaintWait::until(QWidget *widget, std::chrono::milliseconds cap)
{
    if (!widget)
        co_return;
    co_await platform::nextSignal(FirstPaintWait::on(widget), &FirstPaintWait::drawn, cap);
}

FirstPaintWait *FirstPaintWait::on(QWidget *widget)
{
    return new FirstPaintWait(widget);
}

FirstPaintWait::FirstPaintWait(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
    widget->installEventFilter(this);
}

bool FirstPaintWait::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget || event->type() != QEvent::Paint)
        return false;
    m_widget->removeEventFilter(this);
    // Posted: the widget's children draw in the same pass after it, and the
    // pass reaches the window system before the loop turns again.
    QTimer::singleShot(0, this, &FirstPaintWait::end);
    return false;
}

void FirstPaintWait::end()
{
    emit drawn();
    deleteLater();
}

} // namespace velk
