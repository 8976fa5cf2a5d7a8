#include "sync/lan_tcp_server.h"

#include <QTcpSocket>

#include <memory>

namespace velk::sync {

namespace {

// The Content-Length the head announces, when the head is all there; -1 while
// it is not, or when it names none.
qint64 announcedLength(const QByteArray &start)
{
    const qsizetype end = start.indexOf("\r\n\r\n");
    if (end < 0)
        return -1;
    const QList<QByteArray> lines = start.left(end).split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        bool ok = false;
        const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
        return ok && length >= 0 ? length : LanTcpServer::kMaxBody + 1;
    }
    return -1;
}

void refuse(QTcpSocket *socket)
{
    // Nobody else hears of the bytes: the server's reader is cut off first.
    QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
    socket->write("HTTP/1.1 413 Payload Too Large\r\n"
                  "Content-Type: application/json; charset=utf-8\r\n"
                  "Content-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

} // namespace

LanTcpServer::LanTcpServer(QObject *parent)
    : QTcpServer(parent)
{}

void LanTcpServer::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    struct Seen
    {
        qint64 bytes = 0;
        bool headChecked = false;
    };
    auto seen = std::make_shared<Seen>();
    // Connected before the HTTP server connects its own reader, so it runs first.
    connect(socket, &QIODevice::readyRead, socket, [socket, seen] {
        seen->bytes += socket->bytesAvailable();
        if (seen->bytes > kMaxBody + kMaxHead) {
            refuse(socket);
            return;
        }
        if (!seen->headChecked) {
            const qint64 length = announcedLength(socket->peek(kMaxHead));
            if (length > kMaxBody) {
                refuse(socket);
                return;
            }
            seen->headChecked = length >= 0 || socket->bytesAvailable() >= kMaxHead;
        }
    });
    addPendingConnection(socket);
}

} // namespace velk::sync
