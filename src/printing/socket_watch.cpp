#include "printing/socket_watch.h"

#include <QAbstractSocket>

namespace velk::printing {

SocketWatch::SocketWatch(QAbstractSocket *socket)
{
    connect(socket, &QAbstractSocket::connected, this, &SocketWatch::changed);
    connect(socket, &QAbstractSocket::disconnected, this, &SocketWatch::changed);
    connect(socket, &QIODevice::bytesWritten, this, [this] {
        // Once the limit has run out the transfer counts as stalled, even
        // when the socket still reports bytes it wrote before.
        if (m_stallMs > 0 && !timedOut)
            m_timer.start(m_stallMs);
        Q_EMIT changed();
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] {
        if (failure.isEmpty())
            failure = socket->errorString();
        Q_EMIT changed();
    });
    m_timer.setSingleShot(true);
    connect(&m_timer, &ClockTimer::timeout, this, [this] {
        timedOut = true;
        Q_EMIT changed();
    });
}

} // namespace velk::printing
