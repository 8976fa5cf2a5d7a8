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
//   keep the tills out, whose requests come whole at once. An address that
//   made a signed request within kVouchedMs is a till's: its connections are
//   never pushed out by an address that is not, and push those out first, so
//   a burst of strangers cannot close a till's connection before its request
//   is read;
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
    static constexpr qint64 kVouchedMs = 10 * 60 * 1000;
    static constexpr int kMaxVouched = 256;

    explicit LanTcpServer(QObject *parent = nullptr);
    ~LanTcpServer() override;

    int connectionCount() const { return m_connections; }
    // Body bytes announced by the requests being read now.
    qint64 bodiesInFlight() const { return m_inFlight; }
    // Bytes every connection brought so far.
    qint64 bytesReceived() const { return m_received; }

    // The hub calls this once a request from the address is signed with the
    // key: the address counts as a till's for kVouchedMs.
    void vouchFor(const QHostAddress &address);
    // An IPv4 peer reached over an IPv6 socket is the same peer.
    static QString peerKey(const QHostAddress &address);

protected:
    void incomingConnection(qintptr handle) override;

private:
    friend class LanConnectionGuard;
    bool vouched(const QString &peer) const;
    // Closes the oldest connection still bringing its request, one from an
    // address not vouched for first; a newcomer not vouched for pushes out
    // only those. False: none.
    bool makeRoom(bool forVouched);

    int m_connections = 0;
    QList<LanConnectionGuard *> m_guards; // in the order they came
    QHash<QString, int> m_perPeer;
    QHash<QString, qint64> m_vouched; // address: when last signed, on the clock
    qint64 m_inFlight = 0;
    qint64 m_received = 0;
};

} // namespace velk::sync
