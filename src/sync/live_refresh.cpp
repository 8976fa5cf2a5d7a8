#include "sync/live_refresh.h"

#include "core/http/http.h"
#include "core/http/url_encoding.h"
#include "platform/clock.h"
#include "sync/sync_log.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <limits>

namespace velk::sync {

LiveRefresh::LiveRefresh(QString locationId, Refresh onChange, qint64 fallbackMs, QObject *parent)
    : QObject(parent)
    , m_locationId(std::move(locationId))
    , m_onChange(std::move(onChange))
    , m_fallbackMs(fallbackMs)
    , m_tick(new ClockTimer(this))
    , m_reconnect(new ClockTimer(this))
    , m_lastRunMs(std::numeric_limits<qint64>::min() / 2)
{
    m_tick->setSingleShot(false);
    m_tick->setInterval(m_fallbackMs);
    connect(m_tick, &ClockTimer::timeout, this, &LiveRefresh::tick);
    m_reconnect->setSingleShot(true);
    connect(m_reconnect, &ClockTimer::timeout, this, &LiveRefresh::connectStream);
}

LiveRefresh::~LiveRefresh()
{
    stop();
}

qint64 LiveRefresh::reconnectDelayMs(int attempt)
{
    static constexpr qint64 delays[] = {2'000, 5'000, 10'000, 30'000};
    return delays[qBound(0, attempt, 3)];
}

bool LiveRefresh::isReconnectPending() const
{
    return m_reconnect->isActive();
}

void LiveRefresh::start()
{
    if (m_started || m_stopped)
        return;
    m_started = true;
    run();
    if (m_stopped) // the refresh may have ended us
        return;
    m_tick->start();
    connectStream();
}

void LiveRefresh::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_refreshPending = false;
    m_tick->stop();
    m_reconnect->stop();
    ++m_generation;
    closeConnection();
}

void LiveRefresh::run()
{
    if (!m_onChange || m_stopped)
        return;
    if (m_refreshing) {
        m_refreshPending = true;
        return;
    }
    refreshWhilePending();
}

QCoro::Task<> LiveRefresh::refreshWhilePending()
{
    QPointer<LiveRefresh> self(this);
    m_refreshing = true;
    do {
        m_refreshPending = false;
        m_lastRunMs = Clock::instance().monotonicMs();
        try {
            co_await m_onChange();
        } catch (...) {
            // A refresh keeps its own failures; the next one is not held up.
        }
        if (!self)
            co_return;
    } while (m_refreshPending && !m_stopped);
    m_refreshing = false;
    m_refreshPending = false;
}

void LiveRefresh::tick()
{
    if (m_stopped)
        return;
    const qint64 threshold = m_connected ? kQuietMs : m_fallbackMs;
    if (Clock::instance().monotonicMs() - m_lastRunMs >= threshold - kToleranceMs)
        run();
}

void LiveRefresh::connectStream()
{
    if (m_stopped)
        return;
    const quint64 number = ++m_generation;
    closeConnection();

    const QUrl url = QUrl::fromEncoded((velkHttp().identity().base() + QStringLiteral("/api/pos/") +
                                        url::segment(m_locationId) + QStringLiteral("/events"))
                                           .toUtf8(),
                                       QUrl::StrictMode);
    if (url::hasDotSegment(url)) {
        // Would be another path once sent; the ticks still run the refresh.
        qCWarning(lcSync).noquote() << "LiveRefresh: no stream for the location id" << m_locationId;
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setRawHeader("Accept", "text/event-stream");
    // The stream is not one of the shared client's JSON requests, but the
    // service still wants to know the device: the bearer goes with it, and
    // only ever to the service's own origin.
    if (const auto token = velkHttp().identity().token(); token && VelkHttp::isServiceUrl(url))
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());

    // A client of its own per connection: closing it leaves nothing behind
    // that a later connection could trip over.
    m_http = new QNetworkAccessManager(this);
    m_http->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_http->get(request);
    // What the stream has sent and we have not read stays in the socket, not
    // in our memory.
    reply->setReadBufferSize(kMaxStreamBytes);
    m_reply = reply;
    m_windowStartMs = Clock::instance().monotonicMs();
    m_windowBytes = 0;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, number] { onHead(number); });
    connect(reply, &QNetworkReply::readyRead, this, [this, number] { onData(number); });
    connect(reply, &QNetworkReply::finished, this, [this, number] { drop(number); });
}

void LiveRefresh::onHead(quint64 number)
{
    if (number != m_generation || m_stopped || m_streaming || !m_reply)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    if (status.toInt() == 200)
        m_streaming = true;
    else
        drop(number);
}

void LiveRefresh::onData(quint64 number)
{
    if (number != m_generation || m_stopped || !m_reply)
        return;
    if (!m_streaming) {
        // The head comes with the first bytes; a body without a 200 head is
        // not a stream.
        onHead(number);
        if (number != m_generation || !m_streaming)
            return;
    }
    const QByteArray chunk = m_reply->readAll();
    const qint64 now = Clock::instance().monotonicMs();
    if (now - m_windowStartMs >= 1'000) {
        m_windowStartMs = now;
        m_windowBytes = 0;
    }
    m_windowBytes += chunk.size();
    if (m_windowBytes > kMaxStreamBytes) {
        drop(number);
        return;
    }
    for (const QByteArray &line : m_splitter.feed(chunk)) {
        onLine(line);
        // A refresh may stop us; a drop may have replaced the connection.
        if (number != m_generation || m_stopped)
            return;
    }
}

void LiveRefresh::onLine(const QByteArray &line)
{
    if (line.startsWith("event:")) {
        m_event = line.mid(6).trimmed();
        return;
    }
    if (!line.isEmpty())
        return; // data, id, retry and comments: only the event's name matters
    const QByteArray event = std::exchange(m_event, {});
    if (event == "ready") {
        m_connected = true;
        const bool catchUp = m_attempt > 0; // a reconnection: events may have been missed
        m_attempt = 0;
        if (catchUp)
            run();
    } else if (event == "change") {
        ++m_changesHeard;
        run();
    }
}

void LiveRefresh::drop(quint64 number)
{
    if (number != m_generation)
        return;
    ++m_generation;
    closeConnection();
    if (m_stopped)
        return;
    const qint64 delay = reconnectDelayMs(m_attempt);
    ++m_attempt;
    m_reconnect->stop();
    m_reconnect->start(delay);
}

void LiveRefresh::closeConnection()
{
    m_connected = false;
    m_streaming = false;
    m_splitter.reset();
    m_event.clear();
    // Possibly inside one of the reply's own signals: it is told to stop and
    // deleted only once that has unwound.
    if (QNetworkReply *reply = m_reply) {
        disconnect(reply, nullptr, this, nullptr);
        if (!reply->isFinished())
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
    m_reply = nullptr;
    if (m_http) {
        m_http->deleteLater();
        m_http = nullptr;
    }
}

} // namespace velk::sync
