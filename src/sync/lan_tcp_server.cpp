#include "sync/lan_tcp_server.h"

#include "platform/clock.h"
#include "sync/lan_connection_guard.h"

#include <QTcpSocket>

#include <algorithm>

namespace velk::sync {

LanTcpServer::LanTcpServer(QObject *parent)
    : QTcpServer(parent)
{}

LanTcpServer::~LanTcpServer()
{
    // The connections' guards give back their counts to members still here.
    qDeleteAll(findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly));
}

void LanTcpServer::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    const QString peer = peerKey(socket->peerAddress());
    // One address is held to its share before it may push anyone out.
    if (m_perPeer.value(peer) >= kMaxPerPeer) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    const bool isVouched = vouched(peer);
    const bool full = m_connections >= kMaxConnections && !makeRoom(isVouched);
    if (full) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Made before the HTTP server connects its own reader, so it sees every
    // byte first.
    new LanConnectionGuard(*this, socket, peer, isVouched);
    addPendingConnection(socket);
}

bool LanTcpServer::makeRoom(bool forVouched)
{
    LanConnectionGuard *oldestVouched = nullptr;
    for (LanConnectionGuard *guard : std::as_const(m_guards)) {
        if (!guard->bringingRequest())
            continue;
        if (!guard->vouched()) {
            guard->evict();
            return true;
        }
        if (!oldestVouched)
            oldestVouched = guard;
    }
    if (!forVouched || !oldestVouched)
        return false;
    oldestVouched->evict();
    return true;
}

QString LanTcpServer::peerKey(const QHostAddress &address)
{
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip).toString() : address.toString();
}

void LanTcpServer::vouchFor(const QHostAddress &address)
{
    const qint64 now = platform::Clock::instance().monotonicMs();
    m_vouched.insert(peerKey(address), now);
    if (m_vouched.size() <= kMaxVouched)
        return;
    // Only a till's key vouches, so this is rare: the addresses not heard
    // from lately go first, then the one heard from longest ago.
    m_vouched.removeIf([now](const auto &entry) { return now - entry.value() > kVouchedMs; });
    if (m_vouched.size() > kMaxVouched) {
        auto oldest = std::min_element(m_vouched.cbegin(), m_vouched.cend());
        m_vouched.remove(oldest.key());
    }
}

bool LanTcpServer::vouched(const QString &peer) const
{
    const auto it = m_vouched.constFind(peer);
    return it != m_vouched.cend() && platform::Clock::instance().monotonicMs() - it.value() <= kVouchedMs;
}

} // namespace velk::sync
