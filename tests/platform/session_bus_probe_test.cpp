/*
 * Checks SessionBusProbe::unreachable() against places put together by hand: an address, a runtime
 * directory and whether there is a launcher. They are filled from the row and a temporary
 * directory, so the result does not depend on the session the tests run in.
 */
#include "test_main.h"

#include "platform/session_bus_probe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velk::platform;

class SessionBusProbeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only where no address, no runtime bus and no launcher is there no bus
    // to find; any one of them is left to the D-Bus libraries.
    void unreachableOnlyWithoutAnyWay_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("runtimeDir");
        QTest::addColumn<bool>("busInRuntimeDir");
        QTest::addColumn<bool>("launcher");
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("nothing") << QByteArray() << false << false << false << true;
        // The directory exists but holds no entry named bus, so the directory alone must not count
        // as a way to a bus.
        QTest::newRow("runtime dir without a bus") << QByteArray() << true << false << false << true;
        QTest::newRow("an address") << QByteArray("unix:path=/run/user/1000/bus") << false << false << false
                                    << false;
        QTest::newRow("a bus in the runtime dir") << QByteArray() << true << true << false << false;
        QTest::newRow("a launcher") << QByteArray() << false << false << true << false;
    }
    void unreachableOnlyWithoutAnyWay()
    {
        QFETCH(QByteArray, address);
        QFETCH(bool, runtimeDir);
        QFETCH(bool, busInRuntimeDir);
        QFETCH(bool, launcher);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (busInRuntimeDir) {
            // An ordinary empty file takes the place of the socket: for the probe, the entry being
            // there is enough.
            QFile bus(dir.filePath(QStringLiteral("bus")));
            QVERIFY(bus.open(QIODevice::WriteOnly));
        }
        SessionBusProbe::Places places;
        places.address = address;
        // An empty path stands for a session without a runtime directory.
        places.runtimeDir = runtimeDir ? dir.path() : QString();
        places.launcher = launcher;
        QTEST(SessionBusProbe::unreachable(places), "unreachable");
    }
};

VELK_TEST(SessionBusProbeTest)

#include "session_bus_probe_test.moc"
