#include "await.h"
#include "sync_fixture.h"
#include "test_main.h"
#include "test_paths.h"

#include "sync/offline_store.h"
#include "sync/outbox.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

// The numbers of the entries, which must run 1, 2, ... n without a gap or a repeat.
qint64 checkedPrefix(const QList<Json> &outbox, QString &problem)
{
    qint64 expected = 1;
    for (const Json &entry : outbox) {
        const qint64 seq = entry.value("seq", qint64(-1));
        if (seq != expected || entry.value("clientUuid", std::string()) != "crash-" + std::to_string(seq)) {
            problem = QStringLiteral("entry %1 where %2 was due").arg(seq).arg(expected);
            return -1;
        }
        ++expected;
    }
    return expected - 1;
}

} // namespace

class OutboxCrashTest : public QObject
{
    Q_OBJECT

private slots:
    // A till that is killed while it queues 10 000 entries of mixed kinds:
    // after every restart the outbox holds exactly the entries queued, in
    // order, at most one more than the till had reported as stored. The
    // store copies its WAL back every few entries, so kills land in that too.
    void survivesKillWhileQueueing()
    {
        Device device(false);
        const QString location = QStringLiteral("loc/1 A");
        constexpr qint64 kLast = 10000;
        qint64 reported = 0;
        int rounds = 0;
        while (reported < kLast) {
            ++rounds;
            QProcess child;
            child.start(velktest::besideProgram(VELK_OUTBOX_WRITER),
                        {device.path(QString()), location, QString::number(kLast)});
            QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
            const qint64 target = std::min(kLast, reported + 1 + QRandomGenerator::global()->bounded(1500));
            QByteArray pending;
            while (reported < target) {
                QVERIFY2(child.waitForReadyRead(60000), "the writer stopped reporting");
                pending += child.readAllStandardOutput();
                qsizetype nl;
                while ((nl = pending.indexOf('\n')) >= 0) {
                    reported = pending.left(nl).toLongLong();
                    pending.remove(0, nl + 1);
                }
            }
            // Somewhere inside the next write, or between writes.
            QThread::usleep(QRandomGenerator::global()->bounded(3000));
            child.kill(); // SIGKILL: nothing is cleaned up
            QVERIFY(child.waitForFinished(60000));
            pending += child.readAllStandardOutput();
            if (const qsizetype nl = pending.lastIndexOf('\n'); nl >= 0)
                reported = pending.left(nl).split('\n').last().toLongLong();

            OfflineStore store;
            velktest::await(store.start(location));
            QString problem;
            const qint64 inStore = checkedPrefix(store.outbox().entries(), problem);
            QVERIFY2(inStore >= 0, qPrintable(problem));
            QVERIFY2(inStore >= reported && inStore <= reported + 1,
                     qPrintable(QStringLiteral("%1 entries after %2 reported").arg(inStore).arg(reported)));
            store.clear();
            reported = inStore; // the next round goes on from here
        }
        QCOMPARE(reported, kLast);
        QVERIFY(rounds > 3);
    }
};

VELK_TEST(OutboxCrashTest)

#include "outbox_crash_test.moc"
