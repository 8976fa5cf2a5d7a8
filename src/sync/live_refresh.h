#pragma once

#include "sync/sse_line_splitter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace velk::inline platform {
class ClockTimer;
} // namespace velk::inline platform

namespace velk::inline sync {

// Keeps one location's data fresh: listens to the service's event stream
// (/api/pos/<locationId>/events) and runs the refresh on every `change`, and
// polls on a timer while the stream is down. A stream that drops is opened
// again after 2, 5, 10 and then every 30 seconds.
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

    LiveRefresh(QString locationId, std::function<void()> onChange, qint64 fallbackMs = kDefaultFallbackMs,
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

    // The delay before the reconnection after `attempt` earlier failures.
    static qint64 reconnectDelayMs(int attempt);

private:
    void run();
    void tick();
    void connectStream();
    void onHead(quint64 number);
    void onData(quint64 number);
    void onLine(const QByteArray &line);
    void drop(quint64 number);
    void closeConnection();

    QString m_locationId;
    std::function<void()> m_onChange;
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
    int m_attempt = 0;
    quint64 m_generation = 0;
    qint64 m_lastRunMs; // monotonic
};

} // namespace velk::inline sync
