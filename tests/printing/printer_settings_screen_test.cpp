/*
 * Drives the receipt printer screen with mouse clicks and typed text, and checks what it shows,
 * saves and prints. Each test sets up its own stores, saves settings if it needs any, and only
 * then builds a ShownScreen, which opens with those settings. Print jobs end in one sink on
 * loopback, either by host and port or as the target of a private CUPS queue, and init() resets
 * that sink before each test. The unsaved-changes guard is watched throughout: choices made by the
 * person must set it, while the screen's own pick, a save and a test print must leave it clean.
 */
#include "installed_stores.h"
#include "printer_sink.h"
#include "private_cups.h"
#include "test_main.h"
#include "ui/shown_toast.h"

#include "i18n/device_l.h"
#include "kit/choice_tile.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_choice_chips.h"
#include "kit/toast_host.h"
#include "kit/unsaved_guard.h"
#include "kit/velk_toast.h"
#include "platform/clock.h"
#include "platform/cups_spooler.h"
#include "printing/printer_settings.h"
#include "printing/printer_settings_form.h"
#include "printing/ui/printer_settings_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::printing;
using namespace velk::kit;
using namespace Qt::StringLiterals;
using standin::PrinterSink;

namespace {

// The screen in a window with a toast host, as the root window holds it.
struct ShownScreen
{
    QWidget window;
    // The window is the screen's parent and deletes it, so this pointer is not owned here.
    PrinterSettingsScreen *screen = nullptr;

    ShownScreen()
    {
        window.resize(800, 1200);
        ToastHost::attach(&window);
        screen = new PrinterSettingsScreen(&window);
        screen->resize(window.size());
    }
    // Shown, and the spooler's list read (its one-printer pick is done).
    void show()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The spooler's list arrives after the window is shown, and reading it can choose a
        // printer. Waiting for it keeps that choice from landing in the middle of a test's own
        // clicks.
        QTRY_VERIFY(screen->form()->installed.has_value());
    }
    // Looks a widget up by its object name and gives null if there is none of that type.
    template <typename T> T *find(const QString &name) const { return screen->findChild<T *>(name); }
    QList<ChoiceTile *> tiles(const QString &name) const
    {
        QList<ChoiceTile *> out;
        for (ChoiceTile *tile : screen->findChildren<ChoiceTile *>(name)) {
            // Tiles that exist but are hidden inside the screen are left out, so counts and
            // indexes match what a person would see.
            if (tile->isVisibleTo(screen))
                out.append(tile);
        }
        return out;
    }
    void click(QAbstractButton *button) const { QTest::mouseClick(button, Qt::LeftButton); }
    // The second chip stands for a printer reached by host and port, the first for a queue of the
    // system's spooler.
    void chooseNetwork() const { click(find<OfficeChoiceChips>(u"connectionChips"_s)->chips()[1]); }
    QString toast() const { return velktest::shownToastText(screen); }
    bool dirty() const { return screen->guard()->isDirty(); }
};

PrinterDiscovery discoveryFinding(QStringList hosts)
{
    PrinterDiscovery discovery;
    discovery.setAddressList([] { return QStringList{u"10.66.0.23"_s}; });
    discovery.setProbe([hosts](QString host, int) -> QCoro::Task<bool> { co_return hosts.contains(host); });
    return discovery;
}

} // namespace

// The receipt printer screen driven as a person would, against a printer
// sink on loopback and a CUPS scheduler of the test's own.
class PrinterSettingsScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QString why;
        m_cupsUp = m_cups.start(&why);
        if (m_cupsUp) {
            QVERIFY(m_cups.addRawQueue(u"Kassa"_s, u"socket://127.0.0.1:%1"_s.arg(m_sink.port())));
            // Only created here; init() registers it before each test and cleanup() takes it out
            // again.
            m_spooler = std::make_unique<CupsSpooler>(m_cups.server());
        } else {
            m_why = why;
        }
    }
    void init()
    {
        // A test may leave the sink refusing connections or holding jobs. Resetting both lets each
        // test expect its own job to be the first.
        m_sink.setMode(PrinterSink::Mode::Accept);
        m_sink.clear();
        if (m_spooler)
            Spooler::setInstance(m_spooler.get());
    }
    void cleanup() { Spooler::setInstance(nullptr); }

    void freshProfileChoosesTheOnlyQueueAndStaysClean()
    {
        if (!m_cupsUp)
            QSKIP(qPrintable(u"no private CUPS scheduler: "_s + m_why));
        // Declared before the screen, the stores are destroyed after it, so they last as long as
        // the screen may use them.
        InstalledStores stores;
        ShownScreen shown;
        shown.show();
        QTRY_COMPARE(shown.tiles(u"printerChoice"_s).size(), 1);
        QVERIFY(shown.screen->form()->useWindows);
        QCOMPARE(shown.screen->form()->windowsPrinter, u"Kassa"_s);
        QVERIFY(shown.tiles(u"printerChoice"_s)[0]->isChosen());
        // The screen chose the single queue by itself, so there is nothing for the person to save
        // yet.
        QVERIFY(!shown.dirty());
    }

    void savedPrinterMissingFromTheSpoolerIsListedLastInRed()
    {
        if (!m_cupsUp)
            QSKIP(qPrintable(u"no private CUPS scheduler: "_s + m_why));
        InstalledStores stores;
        // Saved before the screen is built, so it opens with a printer the scheduler does not
        // know.
        PrinterSettings{.useWindows = true, .windowsPrinter = u"Old"_s}.save();
        ShownScreen shown;
        shown.show();
        // The saved name gets a tile of its own after the real queue. With one queue present the
        // screen still keeps "Old" chosen and does not switch to "Kassa".
        QTRY_COMPARE(shown.tiles(u"printerChoice"_s).size(), 2);
        const auto tiles = shown.tiles(u"printerChoice"_s);
        QCOMPARE(tiles[0]->text(), u"Kassa"_s);
        QVERIFY(tiles[0]->note().isEmpty() && !tiles[0]->isChosen());
        QCOMPARE(tiles[1]->text(), u"Old"_s);
        QCOMPARE(tiles[1]->note(), deviceL().printerMissingSystem);
        QVERIFY(tiles[1]->isChosen());
        QVERIFY(!shown.dirty());
    }

    void editsMakeTheGuardDirty_data()
    {
        QTest::addColumn<int>("edit");
        QTest::newRow("connection chip") << 0;
        QTest::newRow("width chip") << 1;
        QTest::newRow("typing a host") << 2;
    }
    void editsMakeTheGuardDirty()
    {
        QFETCH(int, edit);
        InstalledStores stores;
        // A saved network printer keeps the one-queue pick out of play, and makes the first
        // connection chip a real change when it is clicked.
        PrinterSettings{.useWindows = false, .host = u"10.0.0.5"_s}.save();
        ShownScreen shown;
        shown.show();
        QVERIFY(!shown.dirty());
        if (edit == 0)
            shown.click(shown.find<OfficeChoiceChips>(u"connectionChips"_s)->chips()[0]);
        else if (edit == 1)
            shown.click(shown.find<OfficeChoiceChips>(u"widthChips"_s)->chips()[0]);
        else
            QTest::keyClicks(shown.find<QLineEdit>(u"printerHost"_s), u"1"_s);
        QVERIFY(shown.dirty());
    }

    // The host is filled in only when there is no doubt: with no answer or with two it stays
    // empty, and with two the person picks a tile.
    void searchFillsTheHostOnlyWhenOneIsFound_data()
    {
        QTest::addColumn<QStringList>("answering");
        QTest::addColumn<QString>("host");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("one") << QStringList{u"10.66.0.7"_s} << u"10.66.0.7"_s;
        QTest::newRow("two") << QStringList{u"10.66.0.7"_s, u"10.66.0.200"_s} << QString();
    }
    void searchFillsTheHostOnlyWhenOneIsFound()
    {
        QFETCH(QStringList, answering);
        QFETCH(QString, host);
        InstalledStores stores;
        ShownScreen shown;
        // Replaces the real search before the button is clicked, so no address on the network is
        // probed.
        shown.screen->setDiscovery(discoveryFinding(answering));
        shown.show();
        shown.chooseNetwork();
        shown.click(shown.find<QAbstractButton>(u"printerScan"_s));
        QTRY_VERIFY(!shown.screen->form()->scanning);
        QCOMPARE(shown.find<QLineEdit>(u"printerHost"_s)->text(), host);
        QStringList listed;
        for (ChoiceTile *tile : shown.tiles(u"printerFound"_s))
            listed.append(tile->text());
        QCOMPARE(listed, answering);
        QCOMPARE(shown.find<QLabel>(u"printerScanNote"_s)->text(),
                 answering.isEmpty() ? deviceL().printerScanNone : deviceL().printerScanFound);
        if (answering.size() == 2) {
            shown.click(shown.tiles(u"printerFound"_s)[1]);
            QCOMPARE(shown.find<QLineEdit>(u"printerHost"_s)->text(), u"10.66.0.200"_s);
            QVERIFY(shown.tiles(u"printerFound"_s)[1]->isChosen());
        }
    }

    void testPrintPutsTheNineLinesOnPaper()
    {
        InstalledStores stores;
        ShownScreen shown;
        shown.show();
        shown.chooseNetwork();
        // The blank typed in front must not reach the settings: the saved host is compared further
        // down without it.
        QTest::keyClicks(shown.find<QLineEdit>(u"printerHost"_s), u" 127.0.0.1"_s);
        shown.find<QLineEdit>(u"printerPort"_s)->setText(QString::number(m_sink.port()));
        // The first width chip means 32 characters, as the ruled lines on paper and the saved
        // width show.
        shown.click(shown.find<OfficeChoiceChips>(u"widthChips"_s)->chips()[0]);
        QVERIFY(shown.dirty());
        shown.click(shown.find<QAbstractButton>(u"printerTest"_s));
        QTRY_COMPARE(m_sink.jobs().size(), 1);
        QTRY_COMPARE(shown.toast(), deviceL().printerTestSent);
        const QStringList paper = m_sink.paper().texts();
        const QString rule(32, u'-');
        // Entries 0 to 6 are fixed text, entry 7 is the time of printing and entry 8 the closing
        // rule, nine in all.
        QCOMPARE(paper.mid(0, 7),
                 (QStringList{u"Velk POS"_s, u"Тестовая печать"_s, rule, u"Принтер подключен и печатает."_s,
                              u"АБВГДЕЁЖЗИЙ абвгдеёжзий"_s, u"Ўзбекча: Тошкент, O'zbekcha: Toshkent"_s,
                              u"0123456789 UZS"_s}));
        // The time depends on when the test runs, so only its format is checked.
        QVERIFY(QDateTime::fromString(paper[7], u"dd.MM.yyyy HH:mm"_s).isValid());
        QCOMPARE(paper[8], rule);
        // A test print also saves what is on the screen, so the guard is clean without a click on
        // the save button.
        QVERIFY(!shown.dirty());
        QVERIFY(!shown.screen->form()->testing);
        const PrinterSettings saved = PrinterSettings::load();
        QCOMPARE(saved.host, u"127.0.0.1"_s);
        QCOMPARE(saved.port, int(m_sink.port()));
        QCOMPARE(saved.width, 32);
    }

    void unreachablePrinterShowsTheErrorAndKeepsTheSettings()
    {
        TestClock clock;
        Clock::setInstance(&clock);
        InstalledStores stores;
        m_sink.setMode(PrinterSink::Mode::AcceptNothing);
        // The button is clicked only once the sink is saturated; before that a connection might
        // still get through and the print would not time out.
        QTRY_VERIFY(m_sink.isSaturated());
        ShownScreen shown;
        shown.show();
        shown.chooseNetwork();
        shown.find<QLineEdit>(u"printerHost"_s)->setText(u"127.0.0.1"_s);
        shown.find<QLineEdit>(u"printerPort"_s)->setText(QString::number(m_sink.port()));
        shown.click(shown.find<QAbstractButton>(u"printerTest"_s));
        // While it runs: neither save nor test, and the guard cannot save.
        QVERIFY(shown.screen->form()->testing);
        QVERIFY(!shown.find<QAbstractButton>(u"printerSave"_s)->isEnabled());
        QVERIFY(!shown.find<QAbstractButton>(u"printerTest"_s)->isEnabled());
        QVERIFY(!shown.screen->guard()->canSave());
        // Moves the test clock four seconds on, enough for the attempt to give up, while the
        // polling below runs on real time.
        clock.advance(4000);
        QTRY_VERIFY(!shown.screen->form()->testing);
        Clock::setInstance(nullptr);
        // Compared only up to the bracket, so the test fixes the printer's address in the message
        // but not the reason given after it.
        QVERIFY(shown.toast().startsWith(u"Принтер 127.0.0.1:%1 не отвечает ("_s.arg(m_sink.port())));
        QVERIFY(shown.find<QAbstractButton>(u"printerSave"_s)->isEnabled());
        QVERIFY(shown.screen->guard()->canSave());
        // The settings are stored even though the print failed, so the person need not type the
        // address again, and the guard is clean.
        QCOMPARE(PrinterSettings::load(), shown.screen->form()->settings());
        QVERIFY(!shown.dirty());
    }

    void aPortThatIsNoNumberSavesAs9100()
    {
        InstalledStores stores;
        ShownScreen shown;
        shown.show();
        shown.chooseNetwork();
        // Text that is no number is accepted in the field; saving puts 9100 in its place and
        // reports success like any other save.
        shown.find<QLineEdit>(u"printerPort"_s)->setText(u"abc"_s);
        shown.click(shown.find<QAbstractButton>(u"printerSave"_s));
        QCOMPARE(shown.toast(), deviceL().printerSaved);
        QCOMPARE(PrinterSettings::load().port, 9100);
        QVERIFY(!PrinterSettings::load().useWindows);
        QVERIFY(!shown.dirty());
    }

private:
    // The spooler is declared after the scheduler and the sink, so it is destroyed before both.
    PrivateCups m_cups;
    PrinterSink m_sink;
    std::unique_ptr<CupsSpooler> m_spooler;
    bool m_cupsUp = false;
    QString m_why;
};

VELK_TEST(PrinterSettingsScreenTest)
#include "printer_settings_screen_test.moc"
