#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace velk {

// Tells when a widget's first paint has gone out to the window system, once,
// and goes. Start-up holds back work that may block the UI thread (the
// credential store can start a session bus on demand) until the first screen
// is drawn; the screen log says when each screen was first drawn.
class FirstPaintWait : public QObject
{
    Q_OBJECT
public:
    // A watch of `widget` (not null) that sends drawn() once and then goes;
    // it goes with the widget too.
    static FirstPaintWait *on(QWidget *widget);

    // Returns once `widget` has been drawn, when it is gone, or after `cap`
    // (a window the system never exposes must not hold the start for ever).
    // The wait itself is the platform's signal wait: a paint that comes as
    // the cap runs out must find the wait over, not resume the start twice.
    static QCoro::Task<> until(QWidget *widget, std::chrono::milliseconds cap);

Q_SIGNALS:
    // Once, on the first paint.
    void drawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FirstPaintWait(QWidget *widget);
    void end();

    QPointer<QWidget> m_widget;
};

} // namespace velk
