/*
 * Checks timers and sleeps against a TestClock, whose time moves only when a test calls advance(),
 * so exact firing times can be compared without real waiting. Each test installs its own clock
 * before making timers.
 */
#include "test_main.h"

#include "platform/clock.h"

#include <QTest>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::platform;

class ClockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The clocks are local to the tests, so the global pointer must not outlast them.
    void cleanup() { Clock::setInstance(nullptr); }

    void timersFireInOrderAtTheirTime()
    {
        TestClock clock;
        Clock::setInstance(&clock);
        const qint64 start = clock.nowMs();
        QStringList fired;
        ClockTimer periodic;
        periodic.setInterval(30);
        connect(&periodic, &ClockTimer::timeout, this,
                [&] { fired << QStringLiteral("p@%1").arg(clock.nowMs() - start); });
        periodic.start();
        ClockTimer::singleShot(45, this, [&] { fired << QStringLiteral("s@%1").arg(clock.nowMs() - start); });

        clock.advance(29);
        QVERIFY(fired.isEmpty());
        // Reaches 100 in one step: the 30 ms timer fires at 30, 60 and 90, the single shot at 45
        // between them, each seeing its own due time.
        clock.advance(71);
        QCOMPARE(fired, QStringList({"p@30", "s@45", "p@60", "p@90"}));
        periodic.stop();
        clock.advance(1000);
        QCOMPARE(fired.size(), 4);
        QCOMPARE(clock.nowMs() - start, 1100);
    }

    void timerOutlivedByClockIsHarmless()
    {
        TestClock clock;
        Clock::setInstance(&clock);
        {
            ClockTimer gone;
            gone.start(10);
        }
        clock.advance(20); // must not touch the destroyed timer
    }

    void sleepForWaitsOnTheClock()
    {
        TestClock clock;
        Clock::setInstance(&clock);
        auto task = sleepFor(5000);
        QVERIFY(!task.isReady());
        clock.advance(4999);
        QVERIFY(!task.isReady());
        clock.advance(1);
        QTRY_VERIFY(task.isReady());
    }
};

VELK_TEST(ClockTest)

#include "clock_test.moc"
