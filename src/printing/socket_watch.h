#pragma once

#include "platform/clock.h"
#include "platform/namespaces.h"

#include <QObject>
#include <QString>

class QAbstractSocket;

namespace velk::printing {

// Wakes a coroutine that drives a socket on anything the socket or its
// time limit on the clock reports. The coroutine looks at the state itself
// after each wake-up (`while (!ready) co_await platform::nextSignal(&watch,
// &SocketWatch::changed)`), so no report is missed between two waits.
class SocketWatch : public QObject
{
    Q_OBJECT
public:
    explicit SocketWatch(QAbstractSocket *socket);

    void startTimer(qint64 ms)
    {
        m_stallMs = 0;
        m_timer.start(ms);
    }
    // The same limit, started afresh whenever the socket writes bytes out: it
    // ends a transfer that has stopped moving, however long a moving one takes.
    void startStallTimer(qint64 ms)
    {
        m_stallMs = ms;
        m_timer.start(ms);
    }
    void stopTimer()
    {
        m_stallMs = 0;
        m_timer.stop();
    }

    // The socket's first error text; empty while there was none.
    QString failure;
    bool timedOut = false;

Q_SIGNALS:
    void changed();

private:
    ClockTimer m_timer;
    qint64 m_stallMs = 0;
};

} // namespace velk::printing
