#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace bench {

// A timer ticking on the UI thread every 16 ms, as a screen's animation
// would, and the most any of its ticks came late against the tick before
// it: how long the UI thread was held up at worst.
class TickWatch
{
public:
    static constexpr int kTickMs = 16;

    TickWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { note(); });
    }

    void start()
    {
        m_worstNs = 0;
        m_lastNs = 0;
        m_clock.start();
        m_timer.start();
    }

    // The most a tick came late, in ms, since start(); a stall still under
    // way counts too.
    double stop()
    {
        m_timer.stop();
        note();
        return m_worstNs / 1e6;
    }

private:
    void note()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_worstNs = std::max(m_worstNs, now - m_lastNs - qint64(kTickMs) * 1'000'000);
        m_lastNs = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_worstNs = 0;
};

} // namespace bench
