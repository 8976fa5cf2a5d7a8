/*
 * Sends kitchen orders through KitchenTickets::fire() to printer sinks and checks both the
 * failures it returns and what reached the paper. Tests build lines with dish() and stations with
 * station(), and all but the time-out test wait for the result through the local fire(). Failures
 * are compared first; expected jobs are then polled for, since a sink may still be reading when
 * the sender has finished. The till's printer is found through saved settings, so useTillPrinter()
 * has to run before firing, and init() gives each data row fresh stores.
 */
#include "await.h"
#include "installed_stores.h"
#include "printer_sink.h"
#include "private_cups.h"
#include "test_main.h"

#include "kitchen/kitchen_tickets.h"
#include "platform/clock.h"
#include "platform/cups_spooler.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"

#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace velk;
using namespace velk::kitchen;
using namespace velk::printing;
using standin::PrinterPaper;
using standin::PrinterSink;
using namespace Qt::StringLiterals;

namespace {

const QString kHost = u"127.0.0.1"_s;

// The name doubles as the id. Backup, duplicate, spooler queue and combined ticket stay at their
// defaults for the test to set.
KitchenStationConfig station(const QString &name, const QString &ip, int port)
{
    return {.id = name, .name = name, .printerIp = ip, .printerPort = port};
}

// Leaves isCooked at its default, which counts as cooked: without a station the dish goes to the
// default bucket, headed КУХНЯ, and not off the tickets.
KitchenLine dish(const QString &name, const std::optional<QString> &station = std::nullopt)
{
    return {.name = name, .qtyText = u"1"_s, .note = u"не забыть"_s, .station = station};
}

KitchenTicketHeader header()
{
    return {.tableName = u"7"_s, .cashier = u"Тимур"_s, .time = QDateTime(QDate(2026, 3, 2), QTime(12, 30))};
}

QStringList texts(const QList<KitchenPrintFailure> &failures)
{
    QStringList out;
    for (const KitchenPrintFailure &failure : failures)
        out.append(failure.text());
    return out;
}

QStringList fire(const QList<KitchenLine> &lines, const QList<KitchenStationConfig> &stations)
{
    return texts(velktest::await(KitchenTickets::fire(header(), lines, stations, 32)));
}

QString refused(int port)
{
    return u"Принтер 127.0.0.1:%1 не отвечает (Connection refused)"_s.arg(port);
}

// fire() takes no till printer as an argument and has to find it in the stored settings, hence the
// save(). With useWindows off, host and port name the printer.
void useTillPrinter(const QString &host, int port)
{
    PrinterSettings settings;
    settings.useWindows = false;
    settings.host = host;
    settings.port = port;
    settings.width = 32;
    settings.save();
}

// -1: no such printer; else the sink's mode.
std::optional<PrinterSink::Mode> modeOf(int value)
{
    // Naming std::optional in the second branch gives both branches one type, to which nullopt
    // converts.
    return value < 0 ? std::nullopt : std::optional(PrinterSink::Mode(value));
}

} // namespace

// Tickets to printer sinks on loopback, the till's own printer among them,
// and to a queue of a CUPS scheduler of the test's own.
class KitchenPrintingTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. The row "till printer not
    // set up" depends on it: settings saved by an earlier row must be gone.
    void init() { m_stores = std::make_unique<InstalledStores>(); }
    void cleanup() { m_stores.reset(); }

    // With an empty station list fire() prints nothing even for a cooked dish, although
    // groupLinesByStation() on its own would put that dish in the default bucket.
    void nothingWithoutStationsOrLines()
    {
        PrinterSink till;
        useTillPrinter(kHost, till.port());
        QCOMPARE(fire({dish(u"Плов"_s)}, {}), QStringList());
        QCOMPARE(fire({}, {station(u"Бар"_s, kHost, till.port())}), QStringList());
        // Goods of no station are on no ticket at all.
        KitchenLine water = dish(u"Вода"_s);
        water.isCooked = false;
        QCOMPARE(fire({water}, {station(u"Бар"_s, kHost, till.port())}), QStringList());
        // The station points at the till's sink too, so one count covers both. It counts
        // connections: even one that carried no job would show.
        QCOMPARE(till.connectionCount(), 0);
    }

    // The station's printer, its backup only when that fails, its
    // duplicate beside it; one failure per copy that did not print.
    void copies_data()
    {
        const int up = int(PrinterSink::Mode::Accept);
        const int down = int(PrinterSink::Mode::Refuse);
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("backup");
        QTest::addColumn<int>("duplicate");
        QTest::addColumn<QStringList>("failures"); // %P, %B, %D: the ports
        QTest::addColumn<QList<int>>("jobs");      // primary, backup, duplicate
        QTest::newRow("primary up") << up << up << -1 << QStringList() << QList<int>{1, 0, 0};
        QTest::newRow("primary refusing, backup up")
            << down << up << -1 << QStringList() << QList<int>{0, 1, 0};
        QTest::newRow("primary refusing, no backup")
            << down << -1 << -1 << QStringList{u"Чек не напечатан: Бар. %P"_s} << QList<int>{0, 0, 0};
        // One copy failed, so there is one failure; the reasons of both attempts are joined in it,
        // the primary's first.
        QTest::newRow("both refusing")
            << down << down << -1 << QStringList{u"Чек не напечатан: Бар. %P; %B"_s} << QList<int>{0, 0, 0};
        QTest::newRow("duplicate beside the primary")
            << up << -1 << up << QStringList() << QList<int>{1, 0, 1};
        QTest::newRow("duplicate refusing")
            << up << -1 << down << QStringList{u"Дубль не напечатан: Бар. %D"_s} << QList<int>{1, 0, 0};
        QTest::newRow("all refusing")
            << down << down << down
            << QStringList{u"Чек не напечатан: Бар. %P; %B"_s, u"Дубль не напечатан: Бар. %D"_s}
            << QList<int>{0, 0, 0};
    }
    void copies()
    {
        QFETCH(int, primary);
        QFETCH(int, backup);
        QFETCH(int, duplicate);
        QFETCH(QStringList, failures);
        QFETCH(QList<int>, jobs);
        // All three sinks exist in every row, even where the station is not told of them, so each
        // has a port and a job count to check.
        PrinterSink sinks[3];
        // The blanks around the address must be trimmed: the connection has to work, and a refusal
        // has to name the address without them.
        KitchenStationConfig bar = station(u"Бар"_s, u" 127.0.0.1 "_s, sinks[0].port());
        sinks[0].setMode(*modeOf(primary));
        if (const auto mode = modeOf(backup)) {
            sinks[1].setMode(*mode);
            bar.backupPrinterIp = kHost;
            bar.backupPrinterPort = sinks[1].port();
        }
        if (const auto mode = modeOf(duplicate)) {
            sinks[2].setMode(*mode);
            bar.duplicatePrinterIp = kHost;
            bar.duplicatePrinterPort = sinks[2].port();
        }
        QStringList got = fire({dish(u"Латте"_s, u"Бар"_s)}, {bar});
        for (QString &failure : failures)
            failure.replace(u"%P"_s, refused(sinks[0].port()))
                .replace(u"%B"_s, refused(sinks[1].port()))
                .replace(u"%D"_s, refused(sinks[2].port()));
        // The two jobs of a station run at once: their failures come in
        // whichever order they happen.
        std::sort(got.begin(), got.end());
        // Sorted once the ports are filled in. Where all refuse, this moves the text starting with
        // "Дубль" before the one starting with "Чек".
        std::sort(failures.begin(), failures.end());
        QCOMPARE(got, failures);
        // A job may be recorded a little after fire() is done, hence the polling; an expected 0
        // passes on the first look.
        for (int i = 0; i < 3; ++i)
            QTRY_COMPARE(int(sinks[i].jobs().size()), jobs[i]);
    }

    // What the kitchen finds on the paper: the station's name big, each
    // dish in double height, Russian in code page 866.
    void paperShowsTheTicket()
    {
        PrinterSink sink;
        KitchenLine lagman = dish(u"Лагман"_s, u"Горячий цех"_s);
        lagman.modifiers = {u"Острый"_s};
        QCOMPARE(fire({lagman}, {station(u"Горячий цех"_s, kHost, sink.port())}), QStringList());
        QTRY_COMPARE(sink.jobs().size(), 1);
        const PrinterPaper paper = sink.paper();
        QVERIFY(paper.initialised);
        QCOMPARE(paper.codePage, 17);
        QCOMPARE(paper.unknownBytes, 0);
        QCOMPARE(paper.texts().mid(0, 3), (QStringList{u"ГОРЯЧИЙ ЦЕХ"_s, u"Стол: 7"_s, u"Кассир: Тимур"_s}));
        QVERIFY(paper.items[0].doubleSize && paper.items[0].bold && paper.items[0].centred);
        const auto item = std::find_if(paper.items.begin(), paper.items.end(),
                                       [](const PrinterPaper::Item &i) { return i.text == u"1 x Лагман"; });
        QVERIFY(item != paper.items.end());
        QVERIFY(item->doubleHeight && item->bold);
        // Double height has to be switched off straight after the dish, or the modifier and the
        // note would print tall too.
        QVERIFY(!std::next(item)->doubleHeight);
        QCOMPARE(std::next(item)->text, u"   + Острый"_s);
        QCOMPARE(std::next(item, 2)->text, u"   ! не забыть"_s);
        QCOMPARE(paper.count(PrinterPaper::Item::Cut), 1);
    }

    // Lines of no known station, and a station without a printer of its
    // own, print on the till's receipt printer.
    void tillPrinter_data()
    {
        QTest::addColumn<bool>("tillUp");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("stationIp");
        QTest::addColumn<QStringList>("headings"); // the big line of each job on the till's printer
        QTest::addColumn<QStringList>("failures"); // %T: the till printer's port
        QTest::newRow("cooked line of an unknown station")
            << true << true << u"127.0.0.1"_s << QStringList{u"КУХНЯ"_s} << QStringList();
        // An address of blanks counts as none, even with a port set. Both tickets go to the till,
        // Бар first, as the default bucket comes last.
        QTest::newRow("station without an address")
            << true << true << u"  "_s << QStringList{u"БАР"_s, u"КУХНЯ"_s} << QStringList();
        QTest::newRow("till printer refusing") << false << true << u"127.0.0.1"_s << QStringList()
                                               << QStringList{u"Чек не напечатан: Кухня. %T"_s};
        // Both tickets need the till's printer and no settings were saved, so each fails with the
        // same advice on where to set it up.
        QTest::newRow("till printer not set up")
            << true << false << u""_s << QStringList()
            << QStringList{
                   u"Чек не напечатан: Бар. Принтер не настроен: Кабинет → Сервисы → Принтер чеков (на кассе: Инструменты)"_s,
                   u"Чек не напечатан: Кухня. Принтер не настроен: Кабинет → Сервисы → Принтер чеков (на кассе: Инструменты)"_s};
    }
    void tillPrinter()
    {
        QFETCH(bool, tillUp);
        QFETCH(bool, configured);
        QFETCH(QString, stationIp);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, failures);
        PrinterSink till;
        PrinterSink bar;
        if (!tillUp)
            till.setMode(PrinterSink::Mode::Refuse);
        if (configured)
            useTillPrinter(kHost, till.port());
        const QStringList got = fire({dish(u"Латте"_s, u"Бар"_s), dish(u"Плов"_s, u"Гриль"_s)},
                                     {station(u"Бар"_s, stationIp, bar.port())});
        failures.replaceInStrings(u"%T"_s, refused(till.port()));
        // Compared unsorted, unlike in copies(): where there are two failures, the station's has
        // to come before the default's.
        QCOMPARE(got, failures);
        QTRY_COMPARE(till.jobs().size(), headings.size());
        QStringList printed;
        for (qsizetype i = 0; i < till.jobs().size(); ++i)
            printed.append(till.paper(i).texts().first());
        QCOMPARE(printed, headings);
    }

    // A combined ticket carries the rest of the order small beneath its own
    // dishes, the other stations' and the till's alike.
    void combinedTicket()
    {
        PrinterSink till;
        useTillPrinter(kHost, till.port());
        PrinterSink hot;
        PrinterSink cold;
        PrinterSink bar;
        KitchenStationConfig combined = station(u"Бар"_s, kHost, bar.port());
        combined.combinedTicket = true;
        QCOMPARE(fire({dish(u"Плов"_s, u"Горячий цех"_s), dish(u"Латте"_s, u"Бар"_s), dish(u"Круассан"_s),
                       dish(u"Салат"_s, u"Салаты"_s)},
                      {station(u"Горячий цех"_s, kHost, hot.port()), station(u"Салаты"_s, kHost, cold.port()),
                       combined}),
                 QStringList());
        QTRY_VERIFY(hot.jobs().size() == 1 && cold.jobs().size() == 1 && bar.jobs().size() == 1 &&
                    till.jobs().size() == 1);
        const QStringList paper = bar.paper().texts();
        const qsizetype latte = paper.indexOf(u"1 x Латте"_s);
        QVERIFY(latte > 0);
        QVERIFY(bar.paper().items[latte].doubleHeight);
        // The rest follows bucket order, not the order of the lines: Плов, Салат, then Круассан,
        // which has no station and so no brackets. Its notes are dropped.
        QCOMPARE(paper.mid(latte + 1, 6),
                 (QStringList{u"   ! не забыть"_s, QString(32, u'-'), u"Остальной заказ:"_s,
                              u"1 x Плов [Горячий цех]"_s, u"1 x Салат [Салаты]"_s, u"1 x Круассан"_s}));
        // Nothing after it but the feed before the cut.
        QCOMPARE(paper.mid(latte + 7).join(QString()), QString());
        for (PrinterSink *other : {&hot, &cold, &till})
            QVERIFY(!other->paper().texts().contains(u"Остальной заказ:"_s));
    }

    // Copies bound for one printer, however it is named, go one after
    // another in bucket order: the printer never has two connections open.
    void onePrinterOneCopyAtATime()
    {
        PrinterSink sink;
        useTillPrinter(kHost, sink.port());
        // One printer is named four ways here: with a leading blank, with a trailing blank,
        // plainly, and by an empty address that leads to the till's settings. All four have to be
        // recognised as the same one.
        KitchenStationConfig hot = station(u"Горячий цех"_s, u" 127.0.0.1"_s, sink.port());
        hot.duplicatePrinterIp = u"127.0.0.1 "_s;
        hot.duplicatePrinterPort = sink.port();
        const KitchenStationConfig bar = station(u"Бар"_s, u""_s, 9100); // the till's printer
        KitchenStationConfig cold = station(u"Салаты"_s, kHost, sink.port());
        QCOMPARE(fire({dish(u"Круассан"_s), dish(u"Латте"_s, u"Бар"_s), dish(u"Салат"_s, u"Салаты"_s),
                       dish(u"Плов"_s, u"Горячий цех"_s)},
                      {hot, bar, cold}),
                 QStringList());
        // Five copies: the ticket and the duplicate of the first station, then one each for Бар,
        // Салаты and the default bucket.
        QTRY_COMPARE(sink.jobs().size(), 5);
        QCOMPARE(sink.mostOpenAtOnce(), 1);
        QStringList headings;
        for (qsizetype i = 0; i < 5; ++i)
            headings.append(sink.paper(i).texts().first());
        QCOMPARE(headings,
                 (QStringList{u"ГОРЯЧИЙ ЦЕХ"_s, u"ГОРЯЧИЙ ЦЕХ"_s, u"БАР"_s, u"САЛАТЫ"_s, u"КУХНЯ"_s}));
    }

    // Different printers print at once: one that never takes the
    // connection holds up no other, and fails once the connect time-out
    // has passed on the clock.
    void silentPrinterFailsOnTheClockAlone()
    {
        // Declared before the guard and so destroyed after it: the global clock is reset before
        // this object goes, also when a check returns early.
        TestClock clock;
        Clock::setInstance(&clock);
        const auto restore = qScopeGuard([] { Clock::setInstance(nullptr); });
        PrinterSink silent;
        silent.setMode(PrinterSink::Mode::AcceptNothing);
        // The kernel can complete connections that no program has accepted yet, so the test waits
        // until the sink is full. Otherwise the connect could succeed and its time-out would not
        // be tested.
        QTRY_VERIFY(silent.isSaturated());
        PrinterSink bar;
        // Calls KitchenTickets::fire() directly, as the task has to be watched half-way and the
        // local helper would wait for its end.
        auto task = KitchenTickets::fire(
            header(), {dish(u"Плов"_s, u"Горячий цех"_s), dish(u"Латте"_s, u"Бар"_s)},
            {station(u"Горячий цех"_s, kHost, silent.port()), station(u"Бар"_s, kHost, bar.port())}, 32);
        QTRY_COMPARE(bar.jobs().size(), 1);
        QVERIFY(!task.isReady());
        // One millisecond short of the time-out the task must still be pending; the single
        // millisecond added next reaches it exactly.
        clock.advance(ReceiptPrinter::kConnectTimeoutMs - 1);
        // Gives whatever the advance set off a chance to run; without it the next check would
        // prove little.
        QCoreApplication::processEvents();
        QVERIFY(!task.isReady());
        clock.advance(1);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(
            texts(velktest::await(std::move(task))),
            QStringList{
                u"Чек не напечатан: Горячий цех. Принтер 127.0.0.1:%1 не отвечает (Connection timed out)"_s
                    .arg(silent.port())});
    }

    // A station on a spooler queue by its name.
    void spoolerQueue()
    {
        PrivateCups cups;
        QString why;
        if (!cups.start(&why))
            QSKIP(qPrintable(u"no private CUPS scheduler: "_s + why));
        PrinterSink sink;
        // A raw queue passes the bytes on unfiltered, so the sink can read them as if sent to it
        // directly.
        QVERIFY(cups.addRawQueue(u"velk-bar"_s, u"socket://127.0.0.1:%1"_s.arg(sink.port())));
        CupsSpooler spooler(cups.server());
        Spooler::setInstance(&spooler);
        const auto restore = qScopeGuard([] { Spooler::setInstance(nullptr); });
        // Бар has an address as well as a queue name; its ticket arriving at the sink shows that
        // the queue is used.
        KitchenStationConfig bar = station(u"Бар"_s, u"10.0.0.9"_s, 9100);
        bar.windowsPrinter = u"velk-bar"_s;
        KitchenStationConfig hot = station(u"Горячий цех"_s, u""_s, 9100);
        hot.windowsPrinter = u"Нет такого"_s;
        QCOMPARE(fire({dish(u"Латте"_s, u"Бар"_s), dish(u"Плов"_s, u"Горячий цех"_s)}, {bar, hot}),
                 QStringList{u"Чек не напечатан: Горячий цех. Принтер «Нет такого» не найден в системе"_s});
        // fire() is done once the queue has the job; the scheduler delivers it in its own time, so
        // up to 30 seconds are allowed.
        QTRY_COMPARE_WITH_TIMEOUT(sink.jobs().size(), 1, 30000);
        QCOMPARE(sink.paper().texts().first(), u"БАР"_s);
    }

private:
    std::unique_ptr<InstalledStores> m_stores;
};

VELK_TEST(KitchenPrintingTest)
#include "kitchen_printing_test.moc"
