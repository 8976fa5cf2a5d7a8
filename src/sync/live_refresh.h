#pragma once

#include "platform/namespaces.h"
#include "sync/sse_line_splitter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::sync {

// Keeps one location's data fresh: listens to the service's event stream
// (/api/pos/<locationId>/events) and runs the refresh on every `change`, and
// polls on a timer while the stream is down. A stream that drops is opened
// again after 2, 5, 10 and then every 30 seconds.
//
// One refresh runs at a time: whatever asks for one while it runs (any
// number of events, a tick) leaves one more to run after it, so a burst of
// events costs two refreshes. A stream sending more than kMaxStreamBytes
// in a second is more than any real service sends and more than the till
// should spend its time on: it is dropped and opened again after the
// back-off, whose `ready` catches up on what was missed.
//
// Each connection has a number; whatever still arrives from an older one
// (its response head, its lines, its end) is ignored. No failure of the
// stream reaches the owner.
class LiveRefresh : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kDefaultFallbackMs = 5'000;
    // While the stream is up and quiet, a refresh still runs this often.
    static constexpr qint64 kQuietMs = 30'000;
    // Ticks come a little late or early; a run this close to due counts as due.
    static constexpr qint64 kToleranceMs = 250;

    static constexpr qsizetype kMaxStreamBytes = 64 * 1024;

    using Refresh = std::function<QCoro::Task<>()>;

    LiveRefresh(QString locationId, Refresh onChange, qint64 fallbackMs = kDefaultFallbackMs,
                QObject *parent = nullptr);
    ~LiveRefresh() override;

    // Runs the refresh at once, starts the tick and connects. Once only.
    void start();
    // Nothing connects or runs after this; an instance is not started again.
    void stop();

    QString locationId() const { return m_locationId; }
    qint64 fallbackMs() const { return m_fallbackMs; }
    bool isConnected() const { return m_connected; }
    bool isStopped() const { return m_stopped; }
    // Reconnections since the last `ready`.
    int attempt() const { return m_attempt; }
    // A reconnection is waiting for its delay.
    bool isReconnectPending() const;

    bool isRefreshing() const { return m_refreshing; }
    // A refresh is due after the running one.
    bool isRefreshPending() const { return m_refreshPending; }
    // `change` events heard since start.
    quint64 changesHeard() const { return m_changesHeard; }

    // The delay before the reconnection after `attempt` earlier failures.
    static qint64 reconnectDelayMs(int attempt);

private:
    void run();
    QCoro::Task<> refreshWhilePending();
    void tick();
    void connectStream();
    void onHead(quint64 number);
    void onData(quint64 number);
    void onLine(const QByteArray &line);
    void drop(quint64 number);
    void closeConnection();

    QString m_locationId;
    Refresh m_onChange;
    qint64 m_fallbackMs;
    ClockTimer *m_tick = nullptr;
    ClockTimer *m_reconnect = nullptr;
    QNetworkAccessManager *m_http = nullptr;
    QPointer<QNetworkReply> m_reply;
    SseLineSplitter m_splitter;
    QByteArray m_event;
    bool m_started = false;
    bool m_streaming = false; // the current response head was 200
    bool m_connected = false;
    bool m_stopped = false;
    bool m_refreshing = false;
    bool m_refreshPending = false;
    quint64 m_changesHeard = 0;
    int m_attempt = 0;
    qint64 m_windowStartMs = 0; // monotonic; where the stream's byte count started
    qsizetype m_windowBytes = 0;
    quint64 m_generation = 0;
    qint64 m_lastRunMs; // monotonic
};

} // namespace velk::sync
