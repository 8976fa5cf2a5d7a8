#include "first_paint_wait.h"

#include <QEvent>
#include <QScopeGuard>
#include <QTimer>

#include <qcoro/qcorosignal.h>

namespace velk {

QCoro::Task<> FirstPaintWait::until(QWidget *widget, std::chrono::milliseconds cap)
{
    if (!widget)
        co_return;
    // Kept until the wait is over, not by the widget, and ended once: by the
    // paint, the cap or the widget going, whichever comes first. A cap of
    // qCoro's own beside the paint could resume the start and then let the
    // paint's queued end run in a wait already gone, which crashed a start
    // whose first paint came as the cap ran out. It goes once the event that
    // resumed us has returned.
    auto *wait = new FirstPaintWait(widget, cap);
    const auto gone = qScopeGuard([wait] { wait->deleteLater(); });
    co_await qCoro(wait, &FirstPaintWait::drawn);
}

FirstPaintWait *FirstPaintWait::on(QWidget *widget)
{
    return new FirstPaintWait(widget);
}

FirstPaintWait::FirstPaintWait(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
    , m_goesAfter(true)
{
    widget->installEventFilter(this);
}

FirstPaintWait::FirstPaintWait(QWidget *widget, std::chrono::milliseconds cap)
    : m_widget(widget)
    , m_goesAfter(false)
{
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, &FirstPaintWait::end);
    QTimer::singleShot(cap, this, &FirstPaintWait::end);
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
    if (m_ended)
        return;
    m_ended = true;
    if (m_widget)
        m_widget->removeEventFilter(this);
    emit drawn();
    if (m_goesAfter)
        deleteLater();
}

} // namespace velk
