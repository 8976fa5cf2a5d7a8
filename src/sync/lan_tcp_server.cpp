#include "sync/lan_tcp_server.h"

#include "sync/lan_connection_guard.h"

#include <QTcpSocket>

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
    const QString peer = socket->peerAddress().toString();
    // One address is held to its share before it may push anyone out.
    if (m_perPeer.value(peer) >= kMaxPerPeer) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    const bool full = m_connections >= kMaxConnections && !makeRoom();
    if (full) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Made before the HTTP server connects its own reader, so it sees every
    // byte first.
    new LanConnectionGuard(*this, socket, peer);
    addPendingConnection(socket);
}

bool LanTcpServer::makeRoom()
{
    for (LanConnectionGuard *guard : std::as_const(m_guards)) {
        if (guard->bringingRequest()) {
            guard->evict();
            return true;
        }
    }
    return false;
}

} // namespace velk::sync
