#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <functional>

namespace bench {

// A top-level window that tells when it has drawn what its widgets marked
// dirty: the update request is where the backing store is flushed.
class TimedWindow : public QWidget
{
public:
    std::function<void()> drawn;

    // Runs the event loop until `drawnMs` (reset to 0 by the caller, set by
    // `drawn`) holds a time; that time, or a negative one after five seconds.
    static double untilDrawn(const double &drawnMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (drawnMs == 0 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return drawnMs == 0 ? -1 : drawnMs;
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::UpdateRequest && drawn)
            drawn();
        return handled;
    }
};

} // namespace bench
