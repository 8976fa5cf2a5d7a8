#include "test_main.h"

#include "platform/signal_awaiter.h"

#include <QTest>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

using namespace velk::platform;
using namespace std::chrono_literals;

namespace {

class Pinger : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void ping();
    void value(int n);
};

} // namespace

class SignalAwaiterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A signal that comes twice in one turn of the loop wakes the wait once;
    // the second emission came before the next wait began and wakes nothing.
    // Before, the second wake-up, posted while the first wait stood, ran in
    // that wait after it was over and resumed the coroutine at its next wait.
    void twoEmissionsInOneTurnWakeOnce()
    {
        Pinger pinger;
        int wakes = 0;
        auto waits = [&]() -> QCoro::Task<> {
            co_await nextSignal(&pinger, &Pinger::ping);
            ++wakes;
            co_await nextSignal(&pinger, &Pinger::ping);
            ++wakes;
        };
        auto task = waits();
        emit pinger.ping();
        emit pinger.ping();
        QTRY_COMPARE(wakes, 1);
        // Every posted wake-up delivered, the deferred deletes run.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(wakes, 1);
        emit pinger.ping();
        QTRY_COMPARE(wakes, 2);
    }

    // A coroutine that ends at its wake-up leaves nothing for a second
    // emission of the same turn to run in.
    void aWaitThatEndedIsNotWokenAgain()
    {
        Pinger pinger;
        int wakes = 0;
        auto task = std::make_unique<QCoro::Task<>>([&]() -> QCoro::Task<> {
            co_await nextSignal(&pinger, &Pinger::ping);
            ++wakes;
        }());
        emit pinger.ping();
        emit pinger.ping();
        QTRY_COMPARE(wakes, 1);
        task.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(wakes, 1);
    }

    // The signal's argument is the await's value; one that comes between the
    // wait's making and its await is not missed.
    void theArgumentIsTheValue()
    {
        Pinger pinger;
        std::optional<int> got;
        auto task = [&]() -> QCoro::Task<> {
            auto next = nextSignal(&pinger, &Pinger::value);
            emit pinger.value(7);
            got = co_await std::move(next);
        }();
        QTRY_COMPARE(got, std::optional<int>(7));
    }

    // A capped wait ends once, by whichever comes first: the signal, the cap
    // or the sender going; its value says whether the signal came.
    void capped_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("came");
        QTest::newRow("the signal") << "signal" << true;
        QTest::newRow("the cap") << "cap" << false;
        QTest::newRow("the sender going") << "gone" << false;
        QTest::newRow("the signal as the cap runs out") << "both" << false;
    }
    void capped()
    {
        QFETCH(QString, end);
        QFETCH(bool, came);
        auto pinger = std::make_unique<Pinger>();
        int ends = 0;
        std::optional<bool> result;
        const auto cap = end == u"cap" || end == u"both" ? 1ms : 60s;
        auto task = [&]() -> QCoro::Task<> {
            result = co_await nextSignal(pinger.get(), &Pinger::ping, cap);
            ++ends;
        }();
        if (end == u"both") {
            // The cap's time is past before the loop turns: both wake-ups are
            // due in the same turn.
            emit pinger->ping();
            QTest::qSleep(5);
        } else if (end == u"signal") {
            emit pinger->ping();
        } else if (end == u"gone") {
            pinger.reset();
        }
        QTRY_VERIFY(result.has_value());
        // Both due in one turn: which the loop hands out first is its own.
        if (end != u"both")
            QCOMPARE(*result, came);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(ends, 1);
    }

    void noSenderIsOverAtOnce()
    {
        Pinger *none = nullptr;
        std::optional<bool> result;
        auto task = [&]() -> QCoro::Task<> { result = co_await nextSignal(none, &Pinger::ping, 60s); }();
        QCOMPARE(result, std::optional<bool>(false));
    }
};

VELK_TEST(SignalAwaiterTest)

#include "signal_awaiter_test.moc"
