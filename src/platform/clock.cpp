/*
 * Supplies the current time and timers that follow it. ClockTimer asks the installed clock whether
 * it drives timers: if so, the timer enters that clock's schedule and fires from
 * TestClock::advance, otherwise a QTimer fires it. Both paths meet in ClockTimer::fire. A running
 * timer keeps the clock it was started on, so swapping the instance affects later starts.
 */
#include "platform/clock.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

#include "platform/signal_awaiter.h"

namespace velk::platform {

namespace {
SystemClock g_systemClock;
Clock *g_clock = nullptr;
} // namespace

Clock &Clock::instance()
{
    return g_clock ? *g_clock : g_systemClock;
}

void Clock::setInstance(Clock *clock)
{
    g_clock = clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

qint64 SystemClock::monotonicMs() const
{
    // Started on the first call, so the count begins near zero then, not at program start.
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

TestClock::TestClock(QDateTime start)
    : m_wallMs(start.toMSecsSinceEpoch())
{}

TestClock::~TestClock()
{
    // Timers may outlive the clock; without this their stop() would call into a destroyed one.
    for (auto &[due, timer] : m_due) {
        if (timer)
            timer->m_clock = nullptr;
    }
}

QDateTime TestClock::now() const
{
    return QDateTime::fromMSecsSinceEpoch(m_wallMs, Qt::UTC);
}

void TestClock::setNow(const QDateTime &wall)
{
    m_wallMs = wall.toMSecsSinceEpoch();
}

void TestClock::advance(qint64 ms)
{
    const qint64 end = m_monotonic + ms;
    // The earliest entry is looked up afresh each round, because a firing timer may add or remove
    // others. From 1'000'000, advance(100) with a repeating 40 ms timer fires at 1'000'040 and
    // 1'000'080, and the last 20 ms are added after the loop.
    while (!m_due.empty() && m_due.begin()->first <= end) {
        auto first = m_due.begin();
        const qint64 due = first->first;
        QPointer<ClockTimer> timer = first->second;
        m_due.erase(first);
        m_wallMs += due - m_monotonic;
        m_monotonic = due;
        if (timer)
            timer->fire();
    }
    m_wallMs += end - m_monotonic;
    m_monotonic = end;
}

bool TestClock::hasTimerDueAt(qint64 monotonicMs) const
{
    const auto [first, last] = m_due.equal_range(monotonicMs);
    return std::any_of(first, last, [](const auto &due) { return !due.second.isNull(); });
}

void TestClock::schedule(ClockTimer *timer, qint64 due)
{
    unschedule(timer);
    m_due.emplace(due, timer);
}

void TestClock::unschedule(ClockTimer *timer)
{
    // The map is keyed by due time, so finding a timer takes a full pass, which also drops entries
    // whose timer is gone.
    for (auto it = m_due.begin(); it != m_due.end();) {
        if (it->second == timer || !it->second)
            it = m_due.erase(it);
        else
            ++it;
    }
}

ClockTimer::ClockTimer(QObject *parent)
    : QObject(parent)
{}

ClockTimer::~ClockTimer()
{
    stop();
}

void ClockTimer::start(qint64 ms)
{
    stop();
    m_interval = ms;
    m_active = true;
    Clock &clock = Clock::instance();
    if (clock.drivesTimers()) {
        m_clock = &clock;
        clock.schedule(this, clock.monotonicMs() + ms);
        return;
    }
    if (!m_qtimer) {
        m_qtimer = new QTimer(this);
        m_qtimer->setTimerType(Qt::PreciseTimer);
        connect(m_qtimer, &QTimer::timeout, this, &ClockTimer::fire);
    }
    m_qtimer->setSingleShot(true);
    // QTimer takes an int: negative waits become 0 and longer ones stop at 2'147'483'647 ms, about
    // 24.8 days.
    m_qtimer->start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
}

void ClockTimer::stop()
{
    m_active = false;
    if (m_qtimer)
        m_qtimer->stop();
    if (m_clock) {
        m_clock->unschedule(this);
        m_clock = nullptr;
    }
}

void ClockTimer::fire()
{
    QPointer<ClockTimer> self(this);
    // advance() has already removed the schedule entry, so there is nothing to unschedule.
    m_clock = nullptr;
    if (m_single) {
        m_active = false;
    } else {
        // Rearmed before timeout() goes out, so a slot that calls stop() or start() has the last
        // word.
        start(m_interval);
    }
    Q_EMIT timeout();
    Q_UNUSED(self);
}

void ClockTimer::singleShot(qint64 ms, QObject *context, std::function<void()> fn)
{
    auto *timer = new ClockTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &ClockTimer::timeout, timer, [timer, fn = std::move(fn)] {
        // Booked before fn runs, since fn may destroy context and this timer with it.
        timer->deleteLater();
        fn();
    });
    timer->start(ms);
}

QCoro::Task<> sleepFor(qint64 ms)
{
    ClockTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await platform::nextSignal(&timer, &ClockTimer::timeout);
}

} // namespace velk::platform
