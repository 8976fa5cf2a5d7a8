#include "await.h"
#include "sync_fixture.h"
#include "test_main.h"
#include "test_paths.h"

#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"

#include <QProcess>
#include <QTcpServer>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

// A till that quits while its requests still wait: the shutdown aborts them
// and lets the network go before the application object does. Quitting with
// requests in flight crashed now and then in Qt's network thread.
class ShutdownTest : public QObject
{
    Q_OBJECT

private slots:
    void quitWhileReplaying()
    {
        // Takes every connection and never answers.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        Device device(false);
        const QString base = QStringLiteral("http://127.0.0.1:") + QString::number(silent.serverPort());
        for (int run = 0; run < 20; ++run) {
            QProcess child;
            child.start(velktest::besideProgram(VELK_EXIT_DURING_REPLAY), {device.path(QString()), base});
            QVERIFY2(child.waitForStarted(10'000), qPrintable(child.errorString()));
            QVERIFY(child.waitForFinished(60'000));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                     qPrintable(QStringLiteral("run %1: status %2, code %3, %4")
                                    .arg(run)
                                    .arg(int(child.exitStatus()))
                                    .arg(child.exitCode())
                                    .arg(QString::fromLocal8Bit(child.readAllStandardError().right(2000)))));
        }
        // The sale queued by each run is still there for the next start, and
        // so is the copy each kept for later.
        OfflineStore store;
        velktest::await(store.start(kL1));
        QCOMPARE(store.outbox().entries().size(), 20);
        QCOMPARE(store.lists().cached(QStringLiteral("holds")).value_or(QList<Json>()).size(), 20);
        store.clear();
    }
};

VELK_TEST(ShutdownTest)

#include "shutdown_test.moc"
