#include "test_main.h"

#include "platform/ending_pool.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <thread>

using namespace velk::platform;

// A task that starts, says so, and ends only once let go: what the program's
// end meets when a worker is still making something.
struct HeldTask
{
    QSemaphore started;
    QSemaphore gate;
    std::atomic<bool> done = false;

    void run()
    {
        started.release();
        gate.acquire();
        done = true;
    }
};

class EndingPoolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A pool's end waits for the task under way and for the ones still
    // queued behind it, then gives no pool: nothing of it is left to run
    // after the application object.
    void endWaitsForEveryTaskGiven()
    {
        EndingPool worker;
        QThreadPool *pool = worker.pool();
        QVERIFY(pool);
        HeldTask underWay;
        std::atomic<bool> queuedRan = false;
        pool->start([&underWay] { underWay.run(); });
        pool->start([&queuedRan] { queuedRan = true; });
        underWay.started.acquire();
        // Let go from elsewhere while the end is (or is about to be) waiting.
        std::thread letGo([&underWay] { underWay.gate.release(); });
        worker.end();
        const bool finished = underWay.done;
        const bool queued = queuedRan;
        letGo.join();
        QVERIFY(finished);
        QVERIFY(queued);
        QVERIFY(worker.ended());
        QVERIFY(!worker.pool());
    }

    // What the application object's end runs first ends every pool and waits
    // for the shared pool's tasks too, which the application object would
    // wait for only after its fonts and style are gone.
    void endAllEndsEveryPoolAndWaitsForTheSharedOne()
    {
        EndingPool first;
        EndingPool second(2);
        HeldTask a;
        HeldTask b;
        HeldTask shared;
        first.pool()->start([&a] { a.run(); });
        second.pool()->start([&b] { b.run(); });
        QThreadPool::globalInstance()->start([&shared] { shared.run(); });
        a.started.acquire();
        b.started.acquire();
        shared.started.acquire();
        std::thread letGo([&] {
            shared.gate.release();
            b.gate.release();
            a.gate.release();
        });
        EndingPool::endAll();
        const bool allDone = a.done && b.done && shared.done;
        letGo.join();
        QVERIFY(allDone);
        QVERIFY(first.ended() && second.ended());
        QVERIFY(!first.pool() && !second.pool());
        // A pool made afterwards works as before, and ends with the
        // application object in its turn.
        EndingPool later;
        QVERIFY(later.pool());
    }
};

VELK_TEST(EndingPoolTest)

#include "ending_pool_test.moc"
