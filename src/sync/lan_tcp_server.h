#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>

#include "platform/namespaces.h"

namespace velk::sync {

class LanConnectionGuard;

// The main till's listening socket. The HTTP server reads a whole request
// into memory before anyone can check its signature, so every accepted
// connection is watched before the server reads from it, and a peer without
// the key holds little and not for long:
// - at most kMaxPerPeer connections from one address, one over is closed at
//   once; and kMaxConnections in all: when all are taken, the oldest that is
//   still bringing its request's head or body makes room (else the new one is
//   closed), so peers at many addresses holding half-sent requests cannot
//   keep the tills out, whose requests come whole at once;
// - a request's head is at most kMaxHead bytes and must be whole within
//   kStepMs of the connection or of the previous answer; a body must keep
//   coming, no kStepMs without a byte;
// - a body needs its length in the head (no chunked bodies, which the tills
//   never send) and the length must fit the route: kMaxBody for a push,
//   kMaxOtherBody for anything else; together, the bodies being read may
//   hold at most kMaxBodiesInFlight, a request beyond it is answered 503.
// - an answer must be taken: no kStepMs without a byte of it taken, and no
//   next request before it is out (the tills wait for it, then close), so a
//   peer cannot have answers pile up here unread.
// Bytes are counted per request, so a kept-alive connection starts each
// request afresh. A refused request is answered (413, 411 or 503) and the
// connection closed without the server reading on.
class LanTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxBody = 16 * 1024 * 1024;
    static constexpr qint64 kMaxOtherBody = 8 * 1024;
    static constexpr qint64 kMaxHead = 8 * 1024;
    static constexpr qint64 kMaxBodiesInFlight = 32 * 1024 * 1024;
    static constexpr qint64 kStepMs = 2000;
    static constexpr int kMaxPerPeer = 8;
    static constexpr int kMaxConnections = 64;

    explicit LanTcpServer(QObject *parent = nullptr);
    ~LanTcpServer() override;

    int connectionCount() const { return m_connections; }
    // Body bytes announced by the requests being read now.
    qint64 bodiesInFlight() const { return m_inFlight; }
    // Bytes every connection brought so far.
    qint64 bytesReceived() const { return m_received; }

protected:
    void incomingConnection(qintptr handle) override;

private:
    friend class LanConnectionGuard;
    // Closes the oldest connection still bringing its request; false: none.
    bool makeRoom();

    int m_connections = 0;
    QList<LanConnectionGuard *> m_guards; // in the order they came
    QHash<QString, int> m_perPeer;
    qint64 m_inFlight = 0;
    qint64 m_received = 0;
};

} // namespace velk::sync
