#include "sync/lan_connection_guard.h"

#include "sync/lan_tcp_server.h"

#include <QTcpSocket>

namespace velk::sync {

namespace {

struct Head
{
    QByteArray method;
    QByteArray path;
    qint64 length = 0; // -1: not a number
    bool chunked = false;
};

Head parseHead(const QByteArray &head)
{
    Head out;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    out.method = start.value(0);
    const QByteArray target = start.value(1);
    out.path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            out.length = ok && length >= 0 ? length : -1;
        } else if (name == "transfer-encoding") {
            out.chunked = true;
        }
    }
    return out;
}

} // namespace

LanConnectionGuard::LanConnectionGuard(LanTcpServer &server, QTcpSocket *socket, QString peer, bool vouched)
    : QObject(socket)
    , m_server(server)
    , m_socket(socket)
    , m_peer(std::move(peer))
    , m_vouched(vouched)
{
    ++m_server.m_connections;
    ++m_server.m_perPeer[m_peer];
    m_server.m_guards.append(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &platform::ClockTimer::timeout, this, &LanConnectionGuard::timedOut);
    connect(socket, &QIODevice::readyRead, this, &LanConnectionGuard::arrived);
    connect(socket, &QIODevice::bytesWritten, this, &LanConnectionGuard::written);
    m_timer.start(LanTcpServer::kStepMs);
}

LanConnectionGuard::~LanConnectionGuard()
{
    release();
    giveBackPlace();
}

void LanConnectionGuard::giveBackPlace()
{
    if (!m_counted)
        return;
    m_counted = false;
    m_server.m_guards.removeOne(this);
    --m_server.m_connections;
    if (--m_server.m_perPeer[m_peer] <= 0)
        m_server.m_perPeer.remove(m_peer);
}

bool LanConnectionGuard::bringingRequest() const
{
    return m_counted && !m_refused && (m_step == Step::Head || m_step == Step::Body);
}

void LanConnectionGuard::evict()
{
    cutOff();
    giveBackPlace();
}

void LanConnectionGuard::release()
{
    m_server.m_inFlight -= m_reserved;
    m_reserved = 0;
}

void LanConnectionGuard::arrived()
{
    if (m_refused)
        return;
    // The server takes what it is given at each arrival, so what is
    // available now is what came since the last.
    const QByteArray bytes = m_socket->peek(m_socket->bytesAvailable());
    m_server.m_received += bytes.size();
    qsizetype at = 0;
    while (at < bytes.size() && !m_refused) {
        if (m_step == Step::Working || m_step == Step::Sending) {
            // A till sends its next request, if any, once it has read the
            // answer. One that sends on without taking its answers would
            // have them pile up here, each larger than the request that
            // asked for it.
            cutOff();
            return;
        }
        if (m_step == Step::Head) {
            const qsizetype before = m_head.size();
            m_head += bytes.mid(at, qsizetype(LanTcpServer::kMaxHead) + 4 - before);
            const qsizetype end = m_head.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_head.size() > LanTcpServer::kMaxHead)
                    refuse("431 Request Header Fields Too Large");
                at = bytes.size();
                break;
            }
            at += end + 4 - before;
            if (!headRead(m_head.left(end)))
                break;
            continue;
        }
        const qint64 n = std::min<qint64>(m_bodyLeft, bytes.size() - at);
        m_bodyLeft -= n;
        at += qsizetype(n);
        m_timer.start(LanTcpServer::kStepMs);
        if (m_bodyLeft == 0)
            bodyDone();
    }
}

bool LanConnectionGuard::headRead(const QByteArray &headBytes)
{
    m_head.clear();
    const Head head = parseHead(headBytes);
    if (head.chunked) {
        refuse("411 Length Required");
        return false;
    }
    const qint64 limit = head.method == "POST" && head.path == "/velk/pending" ? LanTcpServer::kMaxBody
                                                                               : LanTcpServer::kMaxOtherBody;
    if (head.length < 0 || head.length > limit) {
        refuse("413 Payload Too Large");
        return false;
    }
    if (m_server.m_inFlight + head.length > LanTcpServer::kMaxBodiesInFlight) {
        refuse("503 Service Unavailable");
        return false;
    }
    m_reserved = head.length;
    m_server.m_inFlight += m_reserved;
    m_bodyLeft = head.length;
    m_step = Step::Body;
    m_timer.start(LanTcpServer::kStepMs);
    if (m_bodyLeft == 0)
        bodyDone();
    return true;
}

void LanConnectionGuard::bodyDone()
{
    release();
    // No limit while the till works on its answer; the step only looks
    // whether an answer is waiting that the peer does not take.
    m_step = Step::Working;
    m_timer.start(LanTcpServer::kStepMs);
}

void LanConnectionGuard::written()
{
    if (m_refused || (m_step != Step::Working && m_step != Step::Sending))
        return;
    // Each piece the peer takes gives the rest a step; once the answer is
    // out, the peer has a step for its next head (the tills close instead).
    m_step = m_socket->bytesToWrite() == 0 ? Step::Head : Step::Sending;
    m_timer.start(LanTcpServer::kStepMs);
}

void LanConnectionGuard::timedOut()
{
    if (m_step == Step::Working && !m_refused) {
        // An answer that has not moved since it was made gets a whole step
        // of its own before the peer counts as not taking it.
        if (m_socket->bytesToWrite() > 0)
            m_step = Step::Sending;
        m_timer.start(LanTcpServer::kStepMs);
        return;
    }
    m_socket->abort();
}

void LanConnectionGuard::cutOff()
{
    m_refused = true;
    release();
    QObject::disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
    // Not from inside the socket's own signal.
    QMetaObject::invokeMethod(m_socket, &QAbstractSocket::abort, Qt::QueuedConnection);
}

void LanConnectionGuard::refuse(const QByteArray &statusLine)
{
    m_refused = true;
    release();
    // Nobody else hears of the bytes: the server's reader is cut off first.
    QObject::disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
    m_socket->write("HTTP/1.1 " + statusLine +
                    "\r\nContent-Type: application/json; charset=utf-8\r\n"
                    "Content-Length: 0\r\nConnection: close\r\n\r\n");
    m_socket->disconnectFromHost();
    // A peer that does not take the answer is cut off after a step.
    m_timer.start(LanTcpServer::kStepMs);
}

} // namespace velk::sync
