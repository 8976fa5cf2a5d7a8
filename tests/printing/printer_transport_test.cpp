/*
 * Checks how printer settings are read back from stored preferences, and how receipt bytes reach a
 * printer over TCP and through a CUPS queue. The network cases send to a PrinterSink on loopback
 * whose mode makes it read, stall, drop or refuse, then compare the failure text or the bytes it
 * received. Time limits run on a TestClock installed through Clock::setInstance: a case lets the
 * send arm its timer first and only then moves the clock. The spooler cases share one private
 * scheduler and one sink, and the sink is cleared before each of them.
 */
#include "await.h"
#include "installed_stores.h"
#include "printer_failure.h"
#include "printer_sink.h"
#include "private_cups.h"
#include "sync/offline_store.h"
#include "test_main.h"

#include "platform/clock.h"
#include "platform/cups_spooler.h"
#include "platform/prefs.h"
#include "printing/printer_exception.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"

#include <QScopeGuard>
#include <QTest>

#include <cups/cups.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using standin::PrinterSink;
using namespace Qt::StringLiterals;

namespace {

// The 0x01 character and "BIG:" are markup that must not reach the paper: the first line prints as
// "Velk POS", bold, double-size and centred. The letter ʻ in the third line comes out as a plain
// apostrophe, so this sample also covers character replacement.
const QStringList kLines = {QChar(0x01) + QStringLiteral("BIG:Velk POS"), QStringLiteral("Тестовая печать"),
                            QStringLiteral("Ўзбекча: Тошкент, Oʻzbekcha: Toshkent")};

// The host goes in untrimmed, so callers can pass spaces around it to check that they are dropped
// later. Width and queue name keep their defaults.
PrinterSettings network(const QString &host, int port)
{
    PrinterSettings s;
    s.useWindows = false;
    s.host = host;
    s.port = port;
    return s;
}

PrinterSettings spooler(const QString &name)
{
    PrinterSettings s;
    s.useWindows = true;
    s.windowsPrinter = name;
    return s;
}

// Stops at the opening bracket because the reason inside it varies. Callers test this as a prefix
// and look at the rest separately.
QString notResponding(int port)
{
    return QStringLiteral("Принтер 127.0.0.1:%1 не отвечает (").arg(port);
}

// A slip far larger than the system's buffers hold on both ends, each line
// of its own letter, so a piece lost or sent twice shows on the paper.
QStringList hugeSlip()
{
    // 24 lines of 1 << 20 = 1,048,576 characters each, from 'A' for i = 0 to 'X' for i = 23.
    QStringList lines;
    for (int i = 0; i < 24; ++i)
        lines.append(QString(1 << 20, QChar(u'A' + i)));
    return lines;
}

} // namespace

// The stored keys and what they mean together.
class PrinterSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void load_data()
    {
        QTest::addColumn<QByteArray>("stored"); // the velk.printer.* keys as JSON
        QTest::addColumn<bool>("useWindows");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("width");
        // With no keys at all the spooler is chosen, and since it has no queue name the settings
        // count as not configured.
        QTest::newRow("nothing stored") << QByteArray("{}") << true << false << QString() << 9100 << 48;
        // With useWindows absent, a stored host is enough to switch to the network. The
        // surrounding spaces are gone from the label, and the default port is added to it.
        QTest::newRow("a host alone chooses the network")
            << QByteArray(R"({"host": "  10.0.0.5 "})") << false << true << u"10.0.0.5:9100"_s << 9100 << 48;
        // An explicit useWindows wins over the host. The label then comes from the queue name,
        // which is empty here.
        QTest::newRow("spooler without a name is not configured, a host or not")
            << QByteArray(R"({"useWindows": true, "host": "10.0.0.5"})") << true << false << QString() << 9100
            << 48;
        // Unlike the host, a queue name is not trimmed: a single space stays a name and makes the
        // settings configured.
        QTest::newRow("a name of spaces is a name")
            << QByteArray(R"({"windowsPrinter": " "})") << true << true << u" "_s << 9100 << 48;
        // The host trims to nothing, so the label is only ":9101", while the stored port and width
        // are still honoured.
        QTest::newRow("a host of spaces is no host")
            << QByteArray(R"({"useWindows": false, "host": "   ", "port": 9101, "width": 32})") << false
            << false << u":9101"_s << 9101 << 32;
        // The string "no" is not a boolean, so the choice falls back to whether a host exists,
        // giving the network. Likewise the string "9101" yields the default 9100, and 32.5 yields
        // 48.
        QTest::newRow("values of the wrong kind read as none")
            << QByteArray(R"({"useWindows": "no", "host": "h", "port": "9101", "width": 32.5})") << false
            << true << u"h:9100"_s << 9100 << 48;
    }
    void load()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, useWindows);
        QFETCH(bool, configured);
        QFETCH(QString, label);
        QFETCH(int, port);
        QFETCH(int, width);
        InstalledStores stores;
        const Json keys = Json::parse(stored.toStdString());
        // Writes only the keys the row names, so a key left out is truly absent and the defaults
        // for absent keys are what gets tested.
        for (const auto &[key, value] : keys.items())
            stores.prefs().set(QStringLiteral("velk.printer.") + QString::fromStdString(key), value);
        const PrinterSettings s = PrinterSettings::load();
        QCOMPARE(s.useWindows, useWindows);
        QCOMPARE(s.configured(), configured);
        QCOMPARE(s.label(), label);
        QCOMPARE(s.port, port);
        QCOMPARE(s.width, width);
    }

    void saveTrimsTheHostAndReadsBack()
    {
        InstalledStores stores;
        PrinterSettings s = network(QStringLiteral(" 192.168.1.50 "), 9101);
        s.windowsPrinter = QStringLiteral("Kassa");
        s.width = 32;
        s.save();
        // Looks at the stored string itself: load() trims the host too, so reading back alone
        // would not prove that save() did.
        QCOMPARE(*stores.prefs().string(QStringLiteral("velk.printer.host")), u"192.168.1.50"_s);
        // The host is the one field allowed to differ from what was set. The queue name must
        // survive even though the network is selected.
        PrinterSettings expected = s;
        expected.host = QStringLiteral("192.168.1.50");
        QCOMPARE(PrinterSettings::load(), expected);
    }
};

// The network transport against a printer sink on loopback.
class NetworkPrinterTest : public QObject
{
    Q_OBJECT
private slots:
    void unconfiguredFailsBeforeOutput()
    {
        InstalledStores stores;
        PrinterSink sink;
        // Two ways to be unconfigured: the spooler with no queue name, from empty preferences, and
        // the network with a blank host. The second carries the sink's real port, so a connection
        // made by mistake could be counted at the end.
        for (PrinterSettings s : {PrinterSettings::load(), network(QStringLiteral("  "), sink.port())}) {
            QCOMPARE(printerFailureOf(ReceiptPrinter::printLines(s, kLines, OfflineStore::instance().menu())),
                     u"Принтер не настроен: Кабинет → Сервисы → Принтер чеков (на кассе: Инструменты)"_s);
            QCOMPARE(
                printerFailureOf(ReceiptPrinter::openDrawer(s)),
                printerFailureOf(ReceiptPrinter::printLines(s, kLines, OfflineStore::instance().menu())));
        }
        QCOMPARE(sink.connectionCount(), 0);
    }

    void printsTheEncodedSlipToATrimmedHost()
    {
        PrinterSink sink;
        const PrinterSettings s = network(QStringLiteral("  127.0.0.1 "), sink.port());
        QCOMPARE(s.label(), u"127.0.0.1:%1"_s.arg(sink.port()));
        QCOMPARE(printerFailureOf(ReceiptPrinter::printLines(s, kLines, OfflineStore::instance().menu())),
                 std::nullopt);
        // The send can finish before the sink has recorded the job, so this keeps the event loop
        // running until the job shows up.
        QTRY_COMPARE(sink.jobs().size(), 1);
        QCOMPARE(sink.lastJob(), ReceiptPrinter::encode(kLines, OfflineStore::instance().menu().get()));
        const auto paper = sink.paper();
        // Compares only the first three texts. Anything the encoder prints after the given lines
        // is left out of this check.
        QCOMPARE(paper.texts().mid(0, 3), (QStringList{u"Velk POS"_s, u"Тестовая печать"_s,
                                                       u"Ўзбекча: Тошкент, O'zbekcha: Toshkent"_s}));
        QVERIFY(paper.items[0].bold && paper.items[0].doubleSize && paper.items[0].centred);
        QCOMPARE(paper.count(standin::PrinterPaper::Item::Cut), 1);
    }

    void drawerGetsFiveBytes()
    {
        PrinterSink sink;
        QCOMPARE(
            printerFailureOf(ReceiptPrinter::openDrawer(network(QStringLiteral("127.0.0.1"), sink.port()))),
            std::nullopt);
        QTRY_COMPARE(sink.jobs().size(), 1);
        // The length is given because the third byte is zero. Without it the array would end after
        // the second byte.
        QCOMPARE(sink.lastJob(), QByteArray("\x1b\x70\x00\x19\xfa", 5));
        QCOMPARE(sink.paper().count(standin::PrinterPaper::Item::Drawer), 1);
    }

    void failuresNameTheHostAndReason_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("refused port") << int(PrinterSink::Mode::Refuse);
        QTest::newRow("dropped mid-job") << int(PrinterSink::Mode::DropAfter);
    }
    void failuresNameTheHostAndReason()
    {
        QFETCH(int, mode);
        PrinterSink sink;
        // The 1000 is the number of bytes the sink takes before dropping the connection. The last
        // check of this test relies on it.
        sink.setMode(PrinterSink::Mode(mode), 1000);
        // Far more than the socket buffers hold, so the sender is still
        // writing when the printer goes away.
        const QByteArray job(64 << 20, 'x');
        const auto failure =
            printerFailureOf(ReceiptPrinter::sendBytes(QStringLiteral("127.0.0.1"), sink.port(), job));
        QVERIFY(failure);
        // The text must be the prefix, a reason and a closing bracket. An empty reason would make
        // it exactly one character longer than the prefix, hence the strict comparison with size +
        // 1.
        QVERIFY2(failure->startsWith(notResponding(sink.port())) && failure->endsWith(u')') &&
                     failure->size() > notResponding(sink.port()).size() + 1,
                 qPrintable(*failure));
        if (PrinterSink::Mode(mode) == PrinterSink::Mode::DropAfter)
            QTRY_COMPARE(sink.lastJob().size(), 1000);
    }

    // A slip small enough to vanish whole into the system's buffers is not
    // printed until the printer has read it to the end: one that takes the
    // connection and never reads fails on the clock, one that drops the
    // connection partway fails with the system's reason.
    void slipTheBuffersHoldIsPrintedOnlyWhenRead_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("size");
        QTest::newRow("accepts and never reads, 1 KB") << int(PrinterSink::Mode::Stall) << 1000;
        QTest::newRow("accepts and never reads, 1 MB") << int(PrinterSink::Mode::Stall) << 1000000;
        QTest::newRow("closes after 300 bytes of 1 KB") << int(PrinterSink::Mode::DropAfter) << 1000;
        QTest::newRow("closes after 300 bytes of 100 KB") << int(PrinterSink::Mode::DropAfter) << 100000;
    }
    void slipTheBuffersHoldIsPrintedOnlyWhenRead()
    {
        QFETCH(int, mode);
        QFETCH(int, size);
        constexpr qint64 kLimit = ReceiptPrinter::kStallTimeoutMs;
        TestClock clock;
        Clock::setInstance(&clock);
        // The clock is a local object, so the global pointer to it has to be cleared on each way
        // out, including the return a failed check makes. Declared after the clock, the guard runs
        // before the clock is destroyed.
        const auto restore = qScopeGuard([] { Clock::setInstance(nullptr); });
        PrinterSink sink;
        sink.setMode(PrinterSink::Mode(mode), 300);
        // The task is kept rather than awaited, so that the test can move the clock while the send
        // is still pending.
        auto task = ReceiptPrinter::sendBytes(u"127.0.0.1"_s, sink.port(), QByteArray(size, 'x'));
        // The clock is never moved in this branch, so the failure has to come from the closed
        // connection and not from the time limit.
        if (PrinterSink::Mode(mode) == PrinterSink::Mode::DropAfter) {
            QTRY_VERIFY(task.isReady());
            const auto failure = printerFailureOf(std::move(task));
            QVERIFY(failure);
            QVERIFY2(failure->startsWith(notResponding(sink.port())), qPrintable(*failure));
            QCOMPARE(sink.lastJob().size(), 300);
            return;
        }
        // Both conditions must hold before the clock moves. If it moved before the timer was
        // armed, the wait would be counted from a later start and the boundary checks below would
        // be off.
        QTRY_VERIFY(sink.connectionCount() == 1 && clock.hasTimerDueAt(clock.monotonicMs() + kLimit));
        // No event runs between the two moves, so the last byte taken was
        // taken now.
        clock.advance(kLimit - 1);
        // One millisecond short of the limit the send must still be waiting. The next millisecond
        // ends it, which pins the limit exactly.
        QVERIFY(!task.isReady());
        clock.advance(1);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(printerFailureOf(std::move(task)),
                 u"Принтер 127.0.0.1:%1 перестал принимать данные, печать прервана"_s.arg(sink.port()));
    }

    void handshakeThatNeverEndsTimesOutOnTheClock()
    {
        TestClock clock;
        Clock::setInstance(&clock);
        PrinterSink sink;
        sink.setMode(PrinterSink::Mode::AcceptNothing);
        // Waits until the sink can take no further connection. Otherwise the handshake could still
        // complete and the connect limit would not be what ends the send.
        QTRY_VERIFY(sink.isSaturated());
        std::optional<QString> failure;
        bool done = false;
        // The coroutine uses the locals by reference, and the lambda itself must outlive it, which
        // is why the lambda has a name instead of being called in place.
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await ReceiptPrinter::sendBytes(QStringLiteral("127.0.0.1"), sink.port(), "x");
            } catch (const PrinterException &e) {
                failure = e.message();
            }
            done = true;
        };
        // A QCoro task starts running at once, up to its first suspension, so the connection
        // attempt is under way before the clock moves.
        auto task = run();
        clock.advance(ReceiptPrinter::kConnectTimeoutMs - 1);
        // Lets a timeout that fired too early be delivered. Without it, done could still be false
        // merely because no event had run.
        QCoreApplication::processEvents();
        QVERIFY(!done);
        clock.advance(1);
        QTRY_VERIFY(done);
        Clock::setInstance(nullptr);
        QVERIFY(failure);
        QCOMPARE(*failure, notResponding(sink.port()) + u"Connection timed out)"_s);
    }

    // A printer that takes the connection and then stops reading (paper
    // out, cover open) shuts its window and the send can write no more. The
    // send gives up once the clock passes the stall limit since the last byte
    // the system took, and the slip counts as not printed. A printer that
    // reads slowly but steadily gets the whole slip, however long it takes.
    void printerThatStopsReadingFailsOnTheClock_data()
    {
        // Steps of the clock the printer reads before it stops; -1: it never stops.
        QTest::addColumn<int>("readingSteps");
        // Zero steps skip the loop below, so the wait that began with the connection is the one
        // that runs out.
        QTest::newRow("never reads") << 0;
        QTest::newRow("reads for a while, then stops") << 2;
        QTest::newRow("reads slowly to the end") << -1;
    }
    void printerThatStopsReadingFailsOnTheClock()
    {
        QFETCH(int, readingSteps);
        constexpr qint64 kLimit = ReceiptPrinter::kStallTimeoutMs;
        // One step is shorter than the limit, so a send whose wait restarts at each step survives.
        // Steps added together do pass the limit, so a wait counted from the start of the job
        // would fail.
        constexpr qint64 kStep = kLimit - 1000;
        TestClock clock;
        Clock::setInstance(&clock);
        const auto restore = qScopeGuard([] { Clock::setInstance(nullptr); });
        PrinterSink sink;
        if (readingSteps == 0)
            sink.setMode(PrinterSink::Mode::Stall);
        else
            sink.setTrickle(4 << 20, kStep);
        const QStringList lines = hugeSlip();
        // Started before the clock moves. The slip is far larger than the 4 MiB given to
        // setTrickle, so it needs several readings to get through.
        auto task = ReceiptPrinter::printLines(network(u"127.0.0.1"_s, sink.port()), lines,
                                               OfflineStore::instance().menu());
        const qint64 start = clock.monotonicMs();
        // Connected and writing: the wait for progress has begun.
        QTRY_VERIFY(clock.hasTimerDueAt(start + kLimit));
        QCOMPARE(sink.connectionCount(), 1);

        // For -1 the loop runs until the task is ready, with 100 steps as a stop against running
        // forever. Otherwise it makes exactly readingSteps steps.
        for (int i = 0; readingSteps < 0 ? i < 100 && !task.isReady() : i < readingSteps; ++i) {
            clock.advance(kStep);
            // What the printer read now lets the send write on: its wait
            // starts afresh.
            QTRY_VERIFY(task.isReady() || clock.hasTimerDueAt(clock.monotonicMs() + kLimit));
        }
        if (readingSteps < 0) {
            QVERIFY(task.isReady());
            QCOMPARE(printerFailureOf(std::move(task)), std::nullopt);
            // More than twice the limit has passed and the print still succeeded, so the limit
            // applies to a pause in progress and not to the whole job.
            QVERIFY(clock.monotonicMs() - start > 2 * kLimit);
            // The printer catches up on what the system still holds for it.
            sink.setMode(PrinterSink::Mode::Accept);
            QTRY_COMPARE(sink.jobs().size(), 1);
            QVERIFY(sink.lastJob() == ReceiptPrinter::encode(lines, OfflineStore::instance().menu().get()));
            return;
        }

        QVERIFY(!task.isReady());
        // Stops the trickle before the final moves. A further reading would take bytes, restart
        // the wait and keep the send alive past the limit.
        sink.setMode(PrinterSink::Mode::Stall);
        // No event runs between the two moves, so the last byte taken was
        // taken now.
        clock.advance(kLimit - 1);
        QVERIFY(!task.isReady());
        clock.advance(1);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(printerFailureOf(std::move(task)),
                 u"Принтер 127.0.0.1:%1 перестал принимать данные, печать прервана"_s.arg(sink.port()));
    }
};

// Raw jobs through a CUPS scheduler of the test's own, to a sink behind a
// socket:// queue.
class SpoolerPrinterTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QString why;
        // A skip here leaves out the whole class, since no case in it can run without a scheduler.
        if (!m_cups.start(&why))
            QSKIP(qPrintable(u"no private CUPS scheduler: "_s + why));
        const QString uri = u"socket://127.0.0.1:%1"_s.arg(m_sink.port());
        // Three queues lead to the same sink and differ only in state: one works, one rejects new
        // jobs and one is paused.
        QVERIFY(m_cups.addRawQueue(QStringLiteral("velk-raw"), uri));
        QVERIFY(m_cups.addRawQueue(QStringLiteral("velk-closed"), uri));
        QVERIFY(m_cups.reject(QStringLiteral("velk-closed")));
        QVERIFY(m_cups.addRawQueue(QStringLiteral("velk-paused"), uri));
        QVERIFY(m_cups.pause(QStringLiteral("velk-paused")));
        m_spooler = std::make_unique<CupsSpooler>(m_cups.server());
        Spooler::setInstance(m_spooler.get());
    }
    // The global holds a bare pointer to the spooler this object owns, so it is cleared before the
    // members are destroyed.
    void cleanupTestCase() { Spooler::setInstance(nullptr); }
    // Runs before each test function and each data row, so a job count of 1 refers to the current
    // case only.
    void init() { m_sink.clear(); }

    void listNamesTheQueuesInOrder()
    {
        // The queues were added as raw, closed, paused, so this order shows that the list comes
        // back sorted by name.
        QCOMPARE(velktest::await(Spooler::instance().list()),
                 (QStringList{u"velk-closed"_s, u"velk-paused"_s, u"velk-raw"_s}));
        // A server address that nothing answers gives an empty list, not an error.
        QCOMPARE(velktest::await(CupsSpooler(m_cups.server() + u".none"_s).list()), QStringList());
    }

    void rawQueueDeliversEveryByteUnchanged()
    {
        QByteArray all;
        // 1024 bytes in which each value from 0 to 255 appears four times, so a step that altered
        // zeros, line ends or control codes would show.
        for (int i = 0; i < 256 * 4; ++i)
            all.append(char(i % 256));
        QCOMPARE(velktest::await(Spooler::instance().write(QStringLiteral("velk-raw"), all)),
                 SpoolResult::Done);
        // The scheduler passes the job on by itself after the write has returned, so arrival needs
        // a wait of its own, up to 30 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_sink.jobs().size(), 1, 30000);
        QCOMPARE(m_sink.lastJob(), all);
    }

    void printLinesMakesOneJobTitledVelk()
    {
        QCOMPARE(printerFailureOf(ReceiptPrinter::printLines(spooler(QStringLiteral("velk-raw")), kLines,
                                                             OfflineStore::instance().menu())),
                 std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(m_sink.jobs().size(), 1, 30000);
        QCOMPARE(m_sink.lastJob(), ReceiptPrinter::encode(kLines, OfflineStore::instance().menu().get()));
        http_t *http = httpConnect2(m_cups.server().toUtf8().constData(), ippPort(), nullptr, AF_UNSPEC,
                                    HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
        QVERIFY(http);
        cups_job_t *jobs = nullptr;
        // Asks for finished jobs as well, because this one may be complete by now. The zero means
        // jobs of all users.
        const int count = cupsGetJobs2(http, &jobs, "velk-raw", 0, CUPS_WHICHJOBS_ALL);
        QVERIFY(count >= 1);
        // Other cases print to the same queue and finished jobs stay listed, so the last entry is
        // taken instead of expecting just one.
        QCOMPARE(QString::fromUtf8(jobs[count - 1].title), u"Velk"_s);
        cupsFreeJobs(count, jobs);
        httpClose(http);
    }

    void failuresGiveTheSpoolerTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown name") << u"Нет такого"_s << u"Принтер «Нет такого» не найден в системе"_s;
        QTest::newRow("queue refusing jobs")
            << u"velk-closed"_s << u"Принтер «velk-closed» не принял задание"_s;
        QTest::newRow("paused queue") << u"velk-paused"_s << u"Принтер «velk-paused» приостановлен"_s;
    }
    void failuresGiveTheSpoolerTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        // Printing and opening the drawer must fail with the same text, since it depends on the
        // queue and its state and not on what was sent.
        QCOMPARE(printerFailureOf(
                     ReceiptPrinter::printLines(spooler(name), kLines, OfflineStore::instance().menu())),
                 text);
        QCOMPARE(printerFailureOf(ReceiptPrinter::openDrawer(spooler(name))), text);
    }

private:
    PrivateCups m_cups;
    PrinterSink m_sink;
    std::unique_ptr<CupsSpooler> m_spooler;
};

VELK_TEST(PrinterSettingsTest)
VELK_TEST(NetworkPrinterTest)
VELK_TEST(SpoolerPrinterTest)
#include "printer_transport_test.moc"
