#include "core/http/http.h"

#include "core/http/byte_download.h"
#include "core/http/capped_body.h"
#include "core/http/content_coding.h"
#include "core/http/region.h"
#include "core/http/url_encoding.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <cstring>

#include "platform/signal_awaiter.h"

namespace velk::core {

namespace {

std::optional<QString> g_appVersion;

constexpr int kIdleCloseMs = 90'000;

// Signals the end of one exchange: the answer arrived or the time ran out.
class Exchange : public QObject
{
    Q_OBJECT
public:
    bool timedOut = false;
Q_SIGNALS:
    void done();
};

// A request body that can be read once only. Qt's HTTP stack sends a request
// again, unasked, when its connection ends before any answer: a kept-alive
// connection the server closed just then, or a server giving up on a request
// that we stopped waiting for. It rewinds the body first; a body that cannot
// rewind makes it fail the request instead. A read may go twice; a write
// (an order, a payment, a pairing) must reach the service at most once, and
// only the caller decides to send it again.
class OneShotBody : public QIODevice
{
public:
    explicit OneShotBody(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, m_bytes.size() - m_read);
        if (n <= 0)
            return -1;
        std::memcpy(data, m_bytes.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

bool isRead(const QByteArray &method)
{
    return method == "GET" || method == "HEAD" || method == "OPTIONS";
}

int statusOf(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

// A body cut short reads as a whole one to its caller: an export or a picture
// silently truncated, a JSON answer taken for a bad format. The connection
// failing after the head, or fewer bytes than the head announced, is no answer.
// The bytes compared are those on the wire: the client decodes a compressed
// body itself, after this.
bool cutShort(QNetworkReply *reply, const QByteArray &method, qint64 received)
{
    const QNetworkReply::NetworkError error = reply->error();
    if ((error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
        error == QNetworkReply::ProtocolFailure)
        return true;
    if (method == "HEAD")
        return false;
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    return known && received < announced;
}

void raiseOnUpgrade(int status)
{
    if (status == 426)
        updateRequired().raise();
}

// Every reply not yet deleted, for the shutdown.
QList<QPointer<QNetworkReply>> &runningReplies()
{
    static QList<QPointer<QNetworkReply>> replies;
    return replies;
}

void track(QNetworkReply *reply)
{
    QList<QPointer<QNetworkReply>> &replies = runningReplies();
    replies.removeIf([](const QPointer<QNetworkReply> &r) { return r.isNull(); });
    replies.append(reply);
}

// Nothing goes out: the network stack would send another path than the one
// built.
void refuseDotSegments(const QUrl &url)
{
    if (url::hasDotSegment(url))
        throw RequestFailure(QStringLiteral("refused: a \".\" or \"..\" segment in ") +
                             url.path(QUrl::FullyEncoded));
}

QCoro::Task<HttpAnswer> exchange(QNetworkAccessManager *manager, bool ownsManager, HttpRequest request,
                                 bool watchUpgrade)
{
    QNetworkRequest req(request.url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Asked for by name, a coding is not undone by the network stack (which
    // would leave the announced length beside a decoded body): the length on
    // the wire is checked, then the body decoded here under the same cap.
    req.setRawHeader("Accept-Encoding", contentCoding::kAccepted);
    for (const auto &[name, value] : request.headers)
        req.setRawHeader(name, value);

    QNetworkReply *reply = nullptr;
    if (request.method == "GET") {
        reply = manager->get(req);
    } else if (isRead(request.method)) {
        reply = manager->sendCustomRequest(req, request.method, request.body);
    } else {
        // Unbuffered with its length given, Qt reads the body straight from
        // the device, so it cannot rewind it to send the request again.
        req.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
        req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *body = new OneShotBody(request.body);
        reply = manager->sendCustomRequest(req, request.method, body);
        body->setParent(reply);
    }
    track(reply);
    if (watchUpgrade) {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                         [reply] { raiseOnUpgrade(statusOf(reply)); });
    }

    // Taken a piece at a time as it arrives: a large answer (a menu of
    // megabytes) read whole at its end held the UI thread for the one copy
    // of all of it. Beyond the cap nothing more is taken and the request
    // ends.
    const qint64 cap = request.maxBytes;
    Exchange exchange;
    // Decoded as it comes: a compressed answer near the cap is never held
    // coded and decoded at once.
    CappedBody body(reply, cap, CappedBody::Coding::Decoded);
    ClockTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &exchange, &Exchange::done);
    QObject::connect(&timer, &ClockTimer::timeout, &exchange, [&exchange] {
        exchange.timedOut = true;
        Q_EMIT exchange.done();
    });
    if (request.stallTimeout) {
        // Each arrival (the head, a piece of the body) starts the wait afresh.
        // Not on download progress: Qt tells that at most every 100 ms of
        // real time, whatever arrived meanwhile.
        const auto rearm = [&timer, ms = request.timeoutMs] { timer.start(ms); };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &exchange, rearm);
        QObject::connect(reply, &QNetworkReply::readyRead, &exchange, rearm);
    }
    timer.start(request.timeoutMs);
    co_await platform::nextSignal(&exchange, &Exchange::done);
    timer.stop();

    if (exchange.timedOut) {
        QObject::disconnect(reply, nullptr, &exchange, nullptr);
        // Only the head matters now (a late 426): the body read so far goes,
        // and the reply stops taking more than a byte from the connection.
        reply->setReadBufferSize(1);
        reply->skip(reply->bytesAvailable());
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        if (ownsManager)
            QObject::connect(reply, &QNetworkReply::destroyed, manager, &QObject::deleteLater);
        QTimer::singleShot(kLateAnswerGraceMs, reply, &QNetworkReply::abort);
        throw RequestTimeout(QStringLiteral("time-out: ") + request.url.path());
    }

    // The coroutine resumes from the event loop: nothing may delete the reply
    // (or its manager) between its finished signal and here.
    reply->deleteLater();
    if (ownsManager)
        manager->deleteLater();
    HttpAnswer answer;
    answer.status = statusOf(reply);
    if (body.tooLarge())
        throw AnswerTooLarge(
            QStringLiteral("answer larger than ") + QString::number(cap) +
            (body.tooLargeDecoded() ? QStringLiteral(" bytes once decoded: ") : QStringLiteral(" bytes: ")) +
            request.url.path());
    if (answer.status == 0) {
        throw ConnectionFailure(QStringLiteral("no connection: ") + reply->errorString());
    }
    if (watchUpgrade)
        raiseOnUpgrade(answer.status);
    for (const auto &[name, value] : reply->rawHeaderPairs())
        answer.headers.append({name, value});
    answer.body = body.take();
    if (cutShort(reply, request.method, body.wireBytes()))
        throw ConnectionFailure(QStringLiteral("no answer: cut short: ") + request.url.path());
    // A coding not asked for leaves bytes that are not the answer, as does
    // one that does not decode: the service's JSON never arrived, which is
    // no answer rather than a bad format. Codings not decoded on the way
    // (several of them, or one not asked for) are undone or refused here.
    std::optional<contentCoding::Failure> failure = body.decoding();
    if (!failure && !answer.body.isEmpty() && request.method != "HEAD") {
        contentCoding::Decoded decoded =
            contentCoding::decode(answer.body, reply->rawHeader("Content-Encoding"), cap);
        answer.body = std::move(decoded.body);
        failure = decoded.failure;
    }
    switch (failure.value_or(contentCoding::Failure::None)) {
    case contentCoding::Failure::None:
        break;
    case contentCoding::Failure::TooLarge:
        throw AnswerTooLarge(QStringLiteral("answer larger than ") + QString::number(cap) +
                             QStringLiteral(" bytes once decoded: ") + request.url.path());
    case contentCoding::Failure::NotAsked:
        throw ConnectionFailure(QStringLiteral("no answer: a content coding not asked for: ") +
                                request.url.path());
    case contentCoding::Failure::Unreadable:
        throw ConnectionFailure(QStringLiteral("no answer: the coded body does not decode: ") +
                                request.url.path());
    }
    co_return answer;
}

} // namespace

std::optional<QString> appVersion()
{
    return g_appVersion;
}

void setAppVersion(std::optional<QString> version)
{
    g_appVersion = std::move(version);
}

void UpdateRequired::raise()
{
    if (m_value)
        return;
    m_value = true;
    Q_EMIT changed(true);
}

UpdateRequired &updateRequired()
{
    static UpdateRequired holder;
    return holder;
}

void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    headers.removeIf([&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

QByteArray HttpAnswer::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

VelkHttp &VelkHttp::instance()
{
    static VelkHttp client;
    return client;
}

bool VelkHttp::underTest()
{
    static const bool marker = qEnvironmentVariableIsSet("VELK_HEADLESS_RUN");
    return marker;
}

bool VelkHttp::isServiceUrl(const QUrl &url)
{
    // The whole origin, not the host alone: the token never goes to another
    // port or over another scheme of the same host.
    const QUrl base(instance().identity().base());
    return !url.host().isEmpty() && url.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
           url.port(url.scheme() == u"https" ? 443 : 80) == base.port(base.scheme() == u"https" ? 443 : 80);
}

QNetworkAccessManager *VelkHttp::rawHttp(bool &owned)
{
    if (underTest()) {
        owned = true;
        auto *manager = new QNetworkAccessManager;
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return manager;
    }
    owned = false;
    if (!m_cached) {
        m_cached = new QNetworkAccessManager;
        m_cached->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        auto *idle = new QTimer(m_cached);
        idle->setSingleShot(true);
        idle->setInterval(kIdleCloseMs);
        QObject::connect(idle, &QTimer::timeout, m_cached, &QNetworkAccessManager::clearConnectionCache);
        QObject::connect(m_cached, &QNetworkAccessManager::finished, idle, qOverload<>(&QTimer::start));
    }
    return m_cached;
}

void VelkHttp::shutdown()
{
    m_shutDown = true;
    // Aborting ends each waiting exchange at once (no connection); the
    // replies and the managers that owned them go with the deferred deletes.
    const QList<QPointer<QNetworkReply>> replies = std::exchange(runningReplies(), {});
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (reply && !reply->isFinished())
            reply->abort();
    }
    ByteDownload::abortAll();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_cached;
    m_cached = nullptr;
}

QCoro::Task<HttpAnswer> VelkHttp::send(HttpRequest request)
{
    refuseDotSegments(request.url);
    if (m_shutDown)
        throw ConnectionFailure(QStringLiteral("no connection: shut down"));
    if (const auto version = appVersion())
        request.setHeader("X-App-Version", version->toUtf8());
    if (const auto token = m_identity.token(); token && isServiceUrl(request.url))
        request.setHeader("Authorization", "Bearer " + token->toUtf8());
    else
        request.headers.removeIf(
            [](const auto &h) { return h.first.compare("Authorization", Qt::CaseInsensitive) == 0; });
    if (request.fileDownload)
        co_return co_await ByteDownload::run(std::move(request), raiseOnUpgrade);
    bool owned = false;
    QNetworkAccessManager *manager = rawHttp(owned);
    co_return co_await exchange(manager, owned, std::move(request), true);
}

QCoro::Task<HttpAnswer> VelkHttp::sendPlain(HttpRequest request)
{
    refuseDotSegments(request.url);
    if (instance().m_shutDown)
        throw ConnectionFailure(QStringLiteral("no connection: shut down"));
    if (request.fileDownload)
        co_return co_await ByteDownload::run(std::move(request), nullptr);
    auto *manager = new QNetworkAccessManager;
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    co_return co_await exchange(manager, true, std::move(request), false);
}

} // namespace velk::core

#include "http.moc"
