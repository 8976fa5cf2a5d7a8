/*
 * Runs one HTTP download per object over its own socket and hands the answer to a waiting
 * coroutine. The coroutine refuses bad requests, starts the object and waits for its done signal;
 * socket signals feed arriving bytes to the reader, whose state decides the outcome. The first
 * outcome stands, and the coroutine turns it into an answer or an exception. After a time-out the
 * object may outlive the coroutine for a while, only to report a late status. A shared list of
 * guarded pointers lets shutdown reach every download, late ones included.
 */
#include "core/http/byte_download.h"
#include "core/http/capped_body.h"

#include "platform/clock.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include "platform/signal_awaiter.h"

namespace velk::core {

namespace {

// Entries turn null when their download is deleted; run() prunes them before it adds its own.
QList<QPointer<ByteDownload>> &runningDownloads()
{
    static QList<QPointer<ByteDownload>> downloads;
    return downloads;
}

// The header fields this client writes itself: a caller's own would
// contradict them.
bool ownField(const QByteArray &name)
{
    for (const char *own :
         {"Host", "Connection", "Accept-Encoding", "Content-Length", "Transfer-Encoding", "TE"}) {
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A line break inside a name or value would end the field early and make the rest a field of its
// own.
bool fitsOnALine(const QByteArray &text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

// Refuses what cannot go out as it was meant, before anything is sent.
void refuseUnsendable(const HttpRequest &request)
{
    const QUrl &url = request.url;
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        throw RequestFailure(QStringLiteral("refused: not an http(s) address"));
    // The comparison is case-sensitive, so "get" is refused, while HEAD passes as well as GET.
    if (request.method != "GET" && request.method != "HEAD")
        throw RequestFailure(QStringLiteral("refused: a download is a GET"));
    for (const auto &[name, value] : request.headers) {
        if (name.isEmpty() || !fitsOnALine(name) || name.contains(':') || !fitsOnALine(value))
            throw RequestFailure(QStringLiteral("refused: a header field that is not one line"));
    }
}

QByteArray requestHead(const HttpRequest &request)
{
    const QUrl &url = request.url;
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    // QUrl gives an IPv6 host without brackets; ::1 has to go out as [::1] to keep its colons
    // apart from the port's.
    if (host.contains(':'))
        host = '[' + host + ']';
    // A port is named only when it differs from the scheme's own: https with 8443 adds :8443, with
    // 443 or none it adds nothing.
    const int defaultPort = url.scheme() == u"https" ? 443 : 80;
    if (url.port(defaultPort) != defaultPort)
        host += ':' + QByteArray::number(url.port());

    QByteArray head = request.method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : request.headers) {
        if (!ownField(name))
            head += name + ": " + value + "\r\n";
    }
    // One request per connection: the body may end with the connection, and
    // nothing of one answer is left to be taken for the next.
    head += "Accept-Encoding: identity\r\nConnection: close\r\n\r\n";
    return head;
}

} // namespace

// The reader takes its cap and HEAD flag from m_request, not from the moved-from parameter, so
// m_request must stay declared before m_reader.
ByteDownload::ByteDownload(HttpRequest request, std::function<void(int)> onStatus)
    : m_request(std::move(request))
    , m_onStatus(std::move(onStatus))
    , m_reader(m_request.maxBytes, m_request.method == "HEAD")
{}

QCoro::Task<HttpAnswer> ByteDownload::run(HttpRequest request, std::function<void(int)> onStatus)
{
    refuseUnsendable(request);
    QPointer<ByteDownload> download = new ByteDownload(std::move(request), std::move(onStatus));
    runningDownloads().removeIf([](const QPointer<ByteDownload> &d) { return d.isNull(); });
    runningDownloads().append(download);
    download->start();
    // If start() has already ended the download, done was emitted before anyone listened, and
    // waiting for it now would hang.
    if (download->m_outcome == Outcome::Running)
        co_await platform::nextSignal(download.data(), &ByteDownload::done);

    // Messages carry the path alone, without the query.
    const QString path = download->m_request.url.path();
    switch (download->m_outcome) {
    case Outcome::Running:
    case Outcome::Answered:
        break;
    case Outcome::TimedOut:
        // The exception frees the caller at once, while the object may live on; the other outcomes
        // delete it here.
        download->keepForTheHead();
        throw RequestTimeout(QStringLiteral("time-out: ") + path);
    case Outcome::NoConnection:
        download->deleteLater();
        throw ConnectionFailure(QStringLiteral("no connection: ") + download->m_error);
    case Outcome::Unreadable:
        download->deleteLater();
        if (download->m_reader.tooLarge())
            throw AnswerTooLarge(QStringLiteral("answer larger than ") +
                                 QString::number(download->m_request.maxBytes) + QStringLiteral(" bytes: ") +
                                 path);
        throw ConnectionFailure(QStringLiteral("no answer: ") + download->m_reader.failure() +
                                QStringLiteral(": ") + path);
    }
    // Deletion waits for the event loop, so the reader can still be emptied below.
    download->deleteLater();
    HttpAnswer answer;
    answer.status = download->m_reader.status();
    answer.headers = download->m_reader.headers();
    answer.body = download->m_reader.takeBody();
    co_return answer;
}

void ByteDownload::abortAll()
{
    // The list is emptied before the loop because end() emits done, which can resume code that
    // changes the list.
    const QList<QPointer<ByteDownload>> downloads = std::exchange(runningDownloads(), {});
    for (const QPointer<ByteDownload> &download : downloads) {
        if (!download)
            continue;
        // A late download has already thrown its time-out and nobody awaits it, so it is deleted
        // without an outcome.
        if (download->m_late) {
            delete download;
            continue;
        }
        download->m_error = QStringLiteral("shut down");
        download->end(Outcome::NoConnection);
    }
}

void ByteDownload::start()
{
    const bool tls = m_request.url.scheme() == u"https";
    m_socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
    // For https the request waits for the finished handshake, not just the connection, so its head
    // never leaves unencrypted.
    if (tls)
        connect(static_cast<QSslSocket *>(m_socket), &QSslSocket::encrypted, this,
                &ByteDownload::sendRequest);
    else
        connect(m_socket, &QTcpSocket::connected, this, &ByteDownload::sendRequest);
    // What the socket takes ahead of us is bounded, so an answer at
    // loopback speed waits in the system's buffers, not in ours, and each
    // arrival meets the cap while it is small.
    m_socket->setReadBufferSize(CappedBody::kReadBufferBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &ByteDownload::readMore);
    connect(m_socket, &QTcpSocket::disconnected, this, &ByteDownload::ended);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ByteDownload::socketError);

    m_timer = new ClockTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, [this] { end(Outcome::TimedOut); });
    // Started before connecting, so the wait covers name lookup, connection and handshake too.
    m_timer->start(m_request.timeoutMs);

    const quint16 port = quint16(m_request.url.port(tls ? 443 : 80));
    // The peer's certificate is verified against the system's authorities
    // and the host name, as the shared client does; no error is ignored.
    if (tls)
        static_cast<QSslSocket *>(m_socket)->connectToHostEncrypted(m_request.url.host(), port);
    else
        m_socket->connectToHost(m_request.url.host(), port);
}

void ByteDownload::sendRequest()
{
    m_socket->write(requestHead(m_request));
}

void ByteDownload::readMore()
{
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    // Each arrival starts a stalled download's wait afresh.
    if (m_request.stallTimeout && m_outcome == Outcome::Running)
        m_timer->start(m_request.timeoutMs);
    // Comparing before and after the feed reports the status once, on the arrival that completes
    // the head. It comes before settle(), so the listener hears it before done even if the whole
    // answer arrives in one piece.
    const bool hadHead = m_reader.headRead();
    m_reader.feed(bytes);
    if (!hadHead && m_reader.headRead() && m_onStatus)
        m_onStatus(m_reader.status());
    settle();
}

void ByteDownload::ended()
{
    // Bytes still buffered must reach the reader before it learns of the close, or a body that
    // runs to the close would lose its tail. If this read already ends the download, the later
    // settle() changes nothing.
    readMore();
    m_reader.closed();
    settle();
    // With the connection gone no head can come any more, so there is nothing left to wait for.
    if (m_late)
        deleteLater();
}

void ByteDownload::socketError()
{
    // The peer closing is the end of a body that runs to the close; the
    // disconnect that follows reads it.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    m_error = m_socket->errorString();
    if (m_late) {
        deleteLater();
        return;
    }
    end(Outcome::NoConnection);
}

void ByteDownload::settle()
{
    // A late download has its outcome already; it goes as soon as the head is read or proves
    // unreadable, without waiting for the body.
    if (m_late) {
        if (m_reader.headRead() || m_reader.state() == HttpResponseReader::State::Failed)
            deleteLater();
        return;
    }
    if (m_reader.state() == HttpResponseReader::State::Done)
        end(Outcome::Answered);
    else if (m_reader.state() == HttpResponseReader::State::Failed)
        end(Outcome::Unreadable);
}

void ByteDownload::end(Outcome outcome)
{
    // Later events, such as a time-out after an error, cannot replace the first outcome or emit
    // done twice.
    if (m_outcome != Outcome::Running)
        return;
    m_outcome = outcome;
    m_timer->stop();
    // A timed-out socket stays open and connected to its slots, since keepForTheHead() may still
    // want the head. Otherwise the slots are detached first, because abort() can emit disconnected
    // and re-enter ended().
    if (outcome != Outcome::TimedOut) {
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
    }
    // Emitted last: the outcome must be set and the socket settled before run() resumes.
    Q_EMIT done();
}

void ByteDownload::keepForTheHead()
{
    // Waiting is pointless if the status was already reported, nobody listens for it, or the
    // socket is no longer connected or connecting.
    if (m_reader.headRead() || !m_onStatus || m_socket->state() == QAbstractSocket::UnconnectedState) {
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
        deleteLater();
        return;
    }
    m_late = true;
    // Bounds the wait for a peer that never answers; an earlier deletion cancels this timer, as
    // the object is its context.
    QTimer::singleShot(kLateAnswerGraceMs, this, &QObject::deleteLater);
}

} // namespace velk::core
