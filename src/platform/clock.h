#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>

#include "platform/namespaces.h"

namespace velk::platform {

class ClockTimer;

// The one source of time. Production uses the system clock; tests install a
// TestClock and move time by hand, timers included, so nothing waits for real.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;      // wall time, UTC
    virtual qint64 monotonicMs() const = 0; // never goes back

    qint64 nowMs() const { return now().toMSecsSinceEpoch(); }

    static Clock &instance();
    // Tests swap the clock; nullptr puts the system clock back.
    static void setInstance(Clock *clock);

protected:
    friend class ClockTimer;
    // A clock that drives its own timers returns true and keeps the timer
    // in its schedule; the system clock lets ClockTimer use a QTimer.
    virtual bool drivesTimers() const { return false; }
    virtual void schedule(ClockTimer *, qint64 /*dueMonotonicMs*/) {}
    virtual void unschedule(ClockTimer *) {}
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    qint64 monotonicMs() const override;
};

// Time moves only when told to. Timers due within an advance fire in order,
// each seeing the clock at its own due time.
class TestClock final : public Clock
{
public:
    explicit TestClock(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    ~TestClock() override;

    QDateTime now() const override;
    qint64 monotonicMs() const override { return m_monotonic; }

    void advance(qint64 ms);
    void setNow(const QDateTime &wall); // jumps the wall clock only
    // Whether some timer is due at that time: a test waits for a timer to be
    // started (a wait begun afresh, say) before it moves time on.
    bool hasTimerDueAt(qint64 monotonicMs) const;

protected:
    bool drivesTimers() const override { return true; }
    void schedule(ClockTimer *timer, qint64 due) override;
    void unschedule(ClockTimer *timer) override;

private:
    qint64 m_wallMs;
    qint64 m_monotonic = 1'000'000;
    std::multimap<qint64, QPointer<ClockTimer>> m_due;
};

// A timer on the current clock (QTimer under the system clock).
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit ClockTimer(QObject *parent = nullptr);
    ~ClockTimer() override;

    void setSingleShot(bool single) { m_single = single; }
    bool isSingleShot() const { return m_single; }
    void setInterval(qint64 ms) { m_interval = ms; }
    qint64 interval() const { return m_interval; }
    void start(qint64 ms);
    void start() { start(m_interval); }
    void stop();
    bool isActive() const { return m_active; }

    // Calls fn once after ms on the current clock, unless context dies first.
    static void singleShot(qint64 ms, QObject *context, std::function<void()> fn);

Q_SIGNALS:
    void timeout();

private:
    friend class TestClock;
    void fire();

    Clock *m_clock = nullptr;
    QTimer *m_qtimer = nullptr;
    qint64 m_interval = 0;
    bool m_single = false;
    bool m_active = false;
};

// co_await sleepFor(ms): a wait on the current clock.
QCoro::Task<> sleepFor(qint64 ms);

} // namespace velk::platform
