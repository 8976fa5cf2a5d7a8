/*
 * Checks how the printer search picks addresses, probes them and reports the ones that answer. The
 * first class replaces the interface list and the probe, and moves a test clock by hand, so
 * batches can be counted without a network or real waiting. The second class leaves the probe real
 * and lets a scan find two listening sinks. In both, the machine's own address only names the
 * network to search and is left out of it.
 */
#include "await.h"
#include "printer_sink.h"
#include "test_main.h"

#include "platform/clock.h"
#include "printing/printer_discovery.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::printing;
using namespace Qt::StringLiterals;

// The search's candidates and batches, with the interface list and the
// probe behind their seams.
class PrinterDiscoveryTest : public QObject
{
    Q_OBJECT
private slots:
    // The private ranges are 10/8, 172.16/12 and 192.168/16. The 172 rows stand at the edges, with
    // second parts 16 and 31 inside and 32 outside; text that is not a four-part IPv4 address
    // counts as not private.
    void isPrivate_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isPrivate");
        QTest::newRow("10/8") << u"10.66.0.23"_s << true;
        QTest::newRow("192.168/16") << u"192.168.1.23"_s << true;
        QTest::newRow("172.16 lowest") << u"172.16.0.1"_s << true;
        QTest::newRow("172.31 highest") << u"172.31.255.1"_s << true;
        QTest::newRow("172.32 is outside") << u"172.32.0.5"_s << false;
        QTest::newRow("11/8") << u"11.0.0.1"_s << false;
        QTest::newRow("link-local") << u"169.254.10.10"_s << false;
        QTest::newRow("three parts") << u"10.0.1"_s << false;
        QTest::newRow("not a number") << u"10.0.0.x"_s << false;
        QTest::newRow("IPv6") << u"fe80::1"_s << false;
    }
    void isPrivate()
    {
        QFETCH(QString, address);
        QFETCH(bool, isPrivate);
        QCOMPARE(PrinterDiscovery::isPrivate(address), isPrivate);
    }

    void candidates_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("expected"); // first, last and count
        // Hosts 1 to 254 make 254 addresses, less the machine's own 23, so 253 remain.
        QTest::newRow("one network without the own address")
            << QStringList{u"192.168.1.23"_s} << QStringList{u"192.168.1.1"_s, u"192.168.1.254"_s, u"253"_s};
        // Both addresses lie in 10.0.0.x, which is listed once without either of them: 254 - 2 =
        // 252.
        QTest::newRow("two addresses of one network scan it once")
            << QStringList{u"10.0.0.5"_s, u"10.0.0.9"_s}
            << QStringList{u"10.0.0.1"_s, u"10.0.0.254"_s, u"252"_s};
        // Two networks of 253 addresses give 506. The first and last entries show the order:
        // 10.1.2.x begins the list and 192.168.0.x ends it.
        QTest::newRow("networks in the order first seen, loopback and IPv6 skipped")
            << QStringList{u"127.0.0.1"_s, u"::1"_s, u"10.1.2.3"_s, u"192.168.0.3"_s}
            << QStringList{u"10.1.2.1"_s, u"192.168.0.254"_s, u"506"_s};
    }
    void candidates()
    {
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, expected);
        PrinterDiscovery discovery;
        discovery.setAddressList([addresses] { return addresses; });
        const QStringList all = discovery.candidates();
        QCOMPARE(all.first(), expected[0]);
        QCOMPARE(all.last(), expected[1]);
        QCOMPARE(QString::number(all.size()), expected[2]);
        for (const QString &own : addresses)
            QVERIFY(!all.contains(own));
    }

    // Probes last 400 ms on the test clock; a batch starts only when the one
    // before has ended.
    void probesRunInBatchesOf64()
    {
        TestClock clock;
        // The clock must be in place before the scan starts, because the probes sleep on it.
        Clock::setInstance(&clock);
        QStringList started;
        PrinterDiscovery discovery;
        discovery.setAddressList([] { return QStringList{u"10.66.0.23"_s}; });
        // The probe notes its host before it sleeps, so the size of the list tells how many probes
        // have begun, ended or not.
        discovery.setProbe([&](QString host, int port) -> QCoro::Task<bool> {
            started.append(host);
            co_await sleepFor(PrinterDiscovery::kProbeTimeoutMs);
            co_return port == 9100 && (host == u"10.66.0.7" || host == u"10.66.0.200");
        });
        // Stays empty until the scan returns, which sets an unfinished search apart from one that
        // found nothing.
        std::optional<QStringList> found;
        // The lambda is kept in a named variable because a coroutine reads its captures from the
        // closure object, which has to outlive the suspended scan.
        auto run = [&]() -> QCoro::Task<> { found = co_await discovery.scan(9100); };
        auto task = run();
        QList<qsizetype> batches;
        qsizetype before = 0;
        // Each round lets a batch start, counts it, then moves the clock by one probe's length so
        // that it ends. The limit of ten rounds stops the loop if the scan never finishes.
        while (!found && batches.size() < 10) {
            QCoreApplication::processEvents();
            batches.append(started.size() - before);
            before = started.size();
            clock.advance(PrinterDiscovery::kProbeTimeoutMs);
            QCoreApplication::processEvents();
        }
        // The clock is a local object, so it is taken out before the checks, which leave the
        // function when they fail.
        Clock::setInstance(nullptr);
        // 253 candidates make three full batches of 64 and a last one of 61. Host 7 falls in the
        // first batch and host 200 in the fourth, so the result joins answers from several
        // batches.
        QCOMPARE(batches, (QList<qsizetype>{64, 64, 64, 61}));
        QVERIFY(found);
        QCOMPARE(*found, (QStringList{u"10.66.0.7"_s, u"10.66.0.200"_s}));
    }

    void noPrivateAddressStartsNoSearch_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("172.32.0.5") << u"172.32.0.5"_s;
        QTest::newRow("11.0.0.1") << u"11.0.0.1"_s;
        QTest::newRow("169.254.10.10") << u"169.254.10.10"_s;
    }
    void noPrivateAddressStartsNoSearch()
    {
        QFETCH(QString, address);
        int probes = 0;
        PrinterDiscovery discovery;
        discovery.setAddressList([address] { return QStringList{address}; });
        // This probe would answer yes for each host, so a single one started would show in the
        // count and in the result.
        discovery.setProbe([&](QString, int) -> QCoro::Task<bool> {
            ++probes;
            co_return true;
        });
        QCOMPARE(velktest::await(discovery.scan(9100)), QStringList());
        QCOMPARE(probes, 0);
    }
};

// Real probes inside a network namespace of the test's own, where
// 10.66.0.7 and 10.66.0.200 are addresses of the loopback device (ctest
// runs this class through in_private_net.sh).
class PrinterDiscoveryNetTest : public QObject
{
    Q_OBJECT
private slots:
    void findsTheListenersInOrder()
    {
        if (qEnvironmentVariable("VELK_PRIVATE_NET") != u"1")
            QSKIP("needs its own network namespace: ctest runs it as printing_discovery_net");
        standin::PrinterSink first(QHostAddress(u"10.66.0.7"_s));
        QVERIFY(first.isListening());
        // The second sink takes over the first one's port, since a scan tries one port on all its
        // hosts.
        standin::PrinterSink second(QHostAddress(u"10.66.0.200"_s), first.port());
        QVERIFY(second.isListening());
        PrinterDiscovery discovery;
        discovery.setAddressList([] { return QStringList{u"10.66.0.23"_s}; });
        QCOMPARE(velktest::await(discovery.scan(first.port())),
                 (QStringList{u"10.66.0.7"_s, u"10.66.0.200"_s}));
        // A port nobody listens on finds nothing.
        QCOMPARE(velktest::await(discovery.scan(first.port() == 1 ? 2 : 1)), QStringList());
    }
};

VELK_TEST(PrinterDiscoveryTest)
VELK_TEST(PrinterDiscoveryNetTest)
#include "printer_discovery_test.moc"
