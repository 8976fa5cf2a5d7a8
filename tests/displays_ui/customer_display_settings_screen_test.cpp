/*
 * Drives the customer display's settings page with simulated clicks and checks what the page
 * shows, what the display service holds and which picture files it keeps. ShownDisplaySettings
 * builds a fresh world for a test: clock, data folder, picture dialog, window channel, service,
 * then page. A click goes from the page to the service, and the page catches up later, so checks
 * after a click mostly poll with the QTRY macros. The tests that check monitor rows feed their own
 * list through showMonitors, which keeps the machine's real screens out of the result. The clock
 * and the picture dialog are process-wide and are cleared when the rig goes.
 */
#include "test_main.h"

#include "await.h"
#include "installed_stores.h"
#include "test_paths.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"

#include "core/menu/menu.h"
#include "core/menu/menu_sales.h"
#include "displays/customer_display.h"
#include "displays/ui/customer_display_settings_screen.h"
#include "displays/ui/display_picture_thumb.h"
#include "displays/ui/display_qr_method_row.h"
#include "i18n/current_language.h"
#include "kit/choice_tile.h"
#include "kit/kit_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_icon_button.h"
#include "kit/picture_file_picker.h"
#include "kit/toggle_switch.h"
#include "platform/clock.h"
#include "platform/window_facility.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::displays;
using namespace velk::kit;
using namespace velk::platform;
using namespace Qt::StringLiterals;

namespace {

// Answers the picture dialog with files named by the test.
class AnsweringPictures final : public PictureFilePicker
{
public:
    QStringList answer;
    // An empty answer gives nullopt, which stands for a dialog closed without a choice; with
    // several files named, only the first is handed back. The parent widget and the filter list
    // are ignored.
    QCoro::Task<std::optional<QString>> pick(QWidget *, QStringList) override
    {
        std::optional<QString> first;
        if (!answer.isEmpty())
            first = answer.first();
        co_return first;
    }
    // Hands back the whole list in the order the test gave it, unreadable paths included, so the
    // code under test has to sort them out itself.
    QCoro::Task<QStringList> pickMany(QWidget *, QStringList) override
    {
        const QStringList all = answer;
        co_return all;
    }
};

MonitorInfo monitorOf(const QString &id, QSize size, const QString &name = {})
{
    MonitorInfo monitor;
    monitor.id = id;
    monitor.size = size;
    // An empty name leaves the optional unset instead of holding an empty string, so the row for
    // this monitor is expected to carry no note.
    if (!name.isEmpty())
        monitor.name = name;
    return monitor;
}

// Each method gets an empty label, so the keys are the only thing that tells the methods apart.
// The order of the keys is the order in the menu.
std::shared_ptr<const Menu> menuWithMethods(const QStringList &keys)
{
    auto menu = std::make_shared<Menu>();
    for (const QString &key : keys)
        menu->paymentMethods.append({.key = key, .label = QString()});
    return menu;
}

// The page over the till's display service, with the helper program as the
// display window, its pictures in a folder of the test's own.
struct ShownDisplaySettings
{
    TestClock clock;
    InstalledStores stores;
    QTemporaryDir home;
    // Read by the member initialiser, before the constructor body points the variable at the
    // test's folder, so the destructor can put the old value back.
    QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    WindowFacility windows;
    std::shared_ptr<const Menu> menu;
    // The menu is asked for through a lambda that reads the member above. It is declared before
    // the service, so it is already set when the service is built and outlives it.
    CustomerDisplay display{windows, [this] { return menu; }};
    QList<QString> messages;
    int hellos = 0; // the display window's, once it listens
    AnsweringPictures pictures;
    // Built last, in the constructor body, because the page needs a started service. It is the
    // last member and is also reset by hand first in the destructor, as the page refers to the
    // service.
    std::unique_ptr<velktest::ShownPage<CustomerDisplaySettingsScreen>> shown;

    explicit ShownDisplaySettings(CustomerDisplaySettings settings = {},
                                  std::shared_ptr<const Menu> menuGiven = nullptr)
        : menu(std::move(menuGiven))
    {
        // The order below matters: the clock, data folder and picture dialog must be the test's
        // own before the settings are saved, the service started and the page built, or these
        // would work with the real ones.
        Clock::setInstance(&clock);
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        PictureFilePicker::setInstance(&pictures);
        // The service is never handed the settings directly; it gets them from what is saved here,
        // so this has to come before start().
        settings.save();
        windows.setProgram(velktest::besideProgram(VELK_DISPLAY_WINDOW));
        // Records what the display window and the service exchange: method names of "message"
        // events go to the list, "hello" events are counted. Tests poll both, since the events
        // arrive while the event loop runs. The empty Json is the reply to each event.
        windows.registerChannel(u"velk.test.display"_s, [this](QString, Json event) -> QCoro::Task<Json> {
            if (event.value("event", "") == "message")
                messages.append(QString::fromStdString(event.value("method", "")));
            if (event.value("event", "") == "hello")
                ++hellos;
            co_return Json();
        });
        velktest::runToEnd([this]() -> QCoro::Task<> { co_await display.start(); });
        shown = std::make_unique<velktest::ShownPage<CustomerDisplaySettingsScreen>>(
            new CustomerDisplaySettingsScreen(display), QSize(900, 1400));
        // The page loads the monitors by itself after it is built. Waiting for that here lets a
        // test call showMonitors afterwards without the page's own first load replacing its list.
        QTRY_VERIFY(screen()->monitorsLoaded());
    }
    ~ShownDisplaySettings()
    {
        // The page goes first, while the service, the clock and the picture dialog it may use are
        // still in place; only then are the process-wide instances and the environment put back.
        shown.reset();
        PictureFilePicker::setInstance(nullptr);
        qputenv("XDG_DATA_HOME", dataHome);
        Clock::setInstance(nullptr);
    }

    CustomerDisplaySettingsScreen *screen() const { return shown->page; }

    QString savedPicture(const QString &name, QColor colour) const
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = home.filePath(name);
        image.save(path, "PNG");
        return path;
    }
    // Plain file names, sorted, from the service's picture folder. A folder that does not exist
    // gives an empty list, so a test can ask before anything was stored.
    QStringList storedFiles() const
    {
        return QDir(CustomerDisplay::imageFolder()).entryList(QDir::Files, QDir::Name);
    }
    // Flattens each row into one string, so a whole list is compared at once: text, then " | " and
    // the note if there is one, then " ✓" if chosen. A primary monitor named eDP-1 reads "Монитор
    // 1 · 1920×1080 · основной | eDP-1 ✓".
    QStringList shownMonitorRows() const
    {
        QStringList out;
        for (const ChoiceTile *row : screen()->monitorRows())
            out.append(row->text() + (row->note().isEmpty() ? QString() : u" | "_s + row->note()) +
                       (row->isChosen() ? u" ✓"_s : QString()));
        return out;
    }
};

} // namespace

// The display settings page: what shows while the display is off or on,
// the monitors and which one is ticked, the payment methods' QR rows, and
// the pictures stored and replaced through the service.
class CustomerDisplaySettingsScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // Off: only the switch and its hint. On: the display window opens;
    // off again: the window is told to close.
    void switchOpensAndCloses()
    {
        ShownDisplaySettings rig;
        CustomerDisplaySettingsScreen *screen = rig.screen();
        QVERIFY(screen->enabledSwitch()->isVisible());
        QVERIFY(!screen->enabledPart()->isVisible());

        QTest::mouseClick(screen->enabledSwitch(), Qt::LeftButton);
        QTRY_VERIFY(rig.display.isOpen());
        // The hello shows that the window has started and is listening, so the second click below
        // has someone to send its "close" to.
        QTRY_COMPARE(rig.hellos, 1);
        QVERIFY(rig.display.settings().enabled);
        QVERIFY(screen->enabledPart()->isVisible());
        QTRY_COMPARE(screen->windowStateLabel()->text(), u"Окно дисплея открыто"_s);
        QVERIFY(!screen->openWindowButton()->isVisible());

        QTest::mouseClick(screen->enabledSwitch(), Qt::LeftButton);
        QTRY_VERIFY(rig.messages.contains(u"close"_s));
        QVERIFY(!rig.display.settings().enabled);
        QTRY_VERIFY(!screen->enabledPart()->isVisible());
        // Reads the store afresh, so the switch is shown to be saved and not just changed in the
        // running service.
        QVERIFY(!CustomerDisplaySettings::load().enabled);
    }

    void monitors_data()
    {
        QTest::addColumn<QList<MonitorInfo>>("monitors");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("onlyPrimaryHint");
        QTest::newRow("one: the primary, ticked")
            << QList<MonitorInfo>{monitorOf(u"A"_s, {1920, 1080}, u"eDP-1"_s)} << QString()
            << QStringList{u"Монитор 1 · 1920×1080 · основной | eDP-1 ✓"_s} << true;
        // Monitor A is passed as the primary in every row that has monitors. With a second monitor
        // present and no usable stored id, the tick goes to the one that is not the primary, here
        // B.
        QTest::newRow("two, none stored: the other one ticked")
            << QList<MonitorInfo>{monitorOf(u"A"_s, {1920, 1080}),
                                  monitorOf(u"B"_s, {1280, 800}, u"HDMI-1"_s)}
            << QString()
            << QStringList{u"Монитор 1 · 1920×1080 · основной"_s, u"Монитор 2 · 1280×800 | HDMI-1 ✓"_s}
            << false;
        QTest::newRow("a stored one gone: the other one ticked")
            << QList<MonitorInfo>{monitorOf(u"A"_s, {1920, 1080}), monitorOf(u"B"_s, {1280, 800})} << u"Z"_s
            << QStringList{u"Монитор 1 · 1920×1080 · основной"_s, u"Монитор 2 · 1280×800 ✓"_s} << false;
        // With no monitors there are no rows and no primary id, yet the hint is still expected,
        // just as with a lone primary monitor.
        QTest::newRow("none found") << QList<MonitorInfo>{} << QString() << QStringList{} << true;
    }

    void monitors()
    {
        QFETCH(QList<MonitorInfo>, monitors);
        QFETCH(QString, stored);
        QFETCH(QStringList, rows);
        QFETCH(bool, onlyPrimaryHint);
        CustomerDisplaySettings settings;
        settings.enabled = true;
        // An empty string in the table means no stored choice, so displayId stays unset.
        if (!stored.isEmpty())
            settings.displayId = stored;
        ShownDisplaySettings rig(settings);
        rig.screen()->showMonitors(monitors,
                                   monitors.isEmpty() ? std::nullopt : std::optional<QString>(u"A"_s));
        QCOMPARE(rig.shownMonitorRows(), rows);
        QCOMPARE(rig.screen()->onlyPrimaryHint()->isVisible(), onlyPrimaryHint);
        QVERIFY(rig.screen()->refreshButton()->isVisible());
        // The stored choice stays until a row is tapped.
        QCOMPARE(rig.display.settings().displayId.value_or(QString()), stored);
        if (monitors.isEmpty())
            return;
        // Fresh rows have no width until the layout has run, and a click aimed at the centre of
        // such a row could miss it.
        QTRY_VERIFY(rig.screen()->monitorRows().first()->width() > 0);
        // The first row is A, the primary. In the two-monitor cases the tick moves over from B;
        // with one monitor the row is already ticked, but the tap still turns that default into a
        // stored id.
        QTest::mouseClick(rig.screen()->monitorRows().first(), Qt::LeftButton);
        QTRY_COMPARE(rig.display.settings().displayId.value_or(QString()), u"A"_s);
        QVERIFY(rig.screen()->monitorRows().first()->isChosen());
    }

    // In an Arabic row a monitor's size still reads width before height.
    void monitorSizeKeepsItsOrderInArabic()
    {
        CurrentLanguage::instance().setCode(u"ar"_s);
        // Declared before the rig, so it runs after the rig is gone: the page lives its whole life
        // in Arabic, and later tests get Russian again.
        const auto back = qScopeGuard([] { CurrentLanguage::instance().setCode(u"ru"_s); });
        CustomerDisplaySettings settings;
        settings.enabled = true;
        ShownDisplaySettings rig(settings);
        rig.screen()->showMonitors({monitorOf(u"A"_s, {1920, 1080}), monitorOf(u"B"_s, {1280, 800})},
                                   std::optional<QString>(u"A"_s));
        const QStringList rows = rig.shownMonitorRows();
        QCOMPARE(rows.size(), 2);
        // U+2066 and U+2069 are Unicode's left-to-right isolate and its end. Around the size they
        // keep "1920×1080" from being turned round by the right-to-left text.
        QVERIFY2(rows[0].contains(QChar(0x2066) + u"1920×1080"_s + QChar(0x2069)), qPrintable(rows[0]));
        QVERIFY2(rows[1].contains(QChar(0x2066) + u"1280×800"_s + QChar(0x2069)), qPrintable(rows[1]));
    }

    // Cash and the waiters' cash have no QR picture.
    void qrRowsFollowTheMethods()
    {
        CustomerDisplaySettings settings;
        settings.enabled = true;
        ShownDisplaySettings rig(settings, menuWithMethods({u"cash"_s, u"card_terminal"_s, u"click"_s}));
        QStringList keys;
        for (const DisplayQrMethodRow *row : rig.screen()->qrRows())
            keys.append(row->key());
        // Of the three methods "cash" is left out, and the other two keep the menu's order.
        QCOMPARE(keys, (QStringList{u"card_terminal"_s, u"click"_s}));
        const DisplayQrMethodRow *row = rig.screen()->qrRows().first();
        QVERIFY(row->noQrLabel()->isVisible());
        QCOMPARE(row->noQrLabel()->text(), u"Нет QR"_s);
        QVERIFY(!row->removeButton()->isVisible());
    }

    // A new QR picture takes the old one's place: only the new file stays.
    void replacingAQr()
    {
        CustomerDisplaySettings settings;
        settings.enabled = true;
        ShownDisplaySettings rig(settings, menuWithMethods({u"cash"_s, u"click"_s}));
        // With cash left out, the first row is "click". The pointer is used through all the clicks
        // below, so the row has to survive a change of its picture.
        DisplayQrMethodRow *row = rig.screen()->qrRows().first();

        rig.pictures.answer = {rig.savedPicture(u"first.png"_s, Qt::black)};
        QTest::mouseClick(row->chooseButton(), Qt::LeftButton);
        QTRY_VERIFY(rig.display.settings().qrPaths.contains(u"click"_s));
        const QString first = rig.display.settings().qrPaths.value(u"click"_s);
        QTRY_VERIFY(row->removeButton()->isVisible());
        QVERIFY(!row->thumb()->isBroken());

        rig.pictures.answer = {rig.savedPicture(u"second.png"_s, Qt::blue)};
        QTest::mouseClick(row->chooseButton(), Qt::LeftButton);
        // The test tells the new picture from the old by its path, so a second pick must be stored
        // under another path and not written over the first file.
        QTRY_VERIFY(rig.display.settings().qrPaths.value(u"click"_s) != first);
        const QString second = rig.display.settings().qrPaths.value(u"click"_s);
        // Polled, because the old file may be removed a little after the settings change. A file
        // left behind would show up here as a second name.
        QTRY_COMPARE(rig.storedFiles(), QStringList{QFileInfo(second).fileName()});

        QTest::mouseClick(row->removeButton(), Qt::LeftButton);
        QTRY_VERIFY(rig.display.settings().qrPaths.isEmpty());
        QTRY_VERIFY(rig.storedFiles().isEmpty());
    }

    // A file that is no picture of the size limit or cannot be read: the
    // toast, and the settings as they were.
    void unreadablePick()
    {
        CustomerDisplaySettings settings;
        settings.enabled = true;
        ShownDisplaySettings rig(settings);
        // This path is never written, so the pick itself succeeds and the failure comes when the
        // picture is read.
        rig.pictures.answer = {rig.home.filePath(u"missing.png"_s)};
        QTest::mouseClick(rig.screen()->chooseLogoButton(), Qt::LeftButton);
        QTRY_COMPARE(velktest::shownToastText(rig.screen()), u"Не удалось сохранить картинку"_s);
        QVERIFY(!rig.display.settings().logoPath);
        QVERIFY(rig.storedFiles().isEmpty());
    }

    // Several promo pictures at once, in the chosen order; one that cannot
    // be read is skipped without a word. The cross removes one and its file.
    void promoPictures()
    {
        CustomerDisplaySettings settings;
        settings.enabled = true;
        ShownDisplaySettings rig(settings);
        rig.pictures.answer = {rig.savedPicture(u"a.png"_s, Qt::red), rig.home.filePath(u"gone.png"_s),
                               rig.savedPicture(u"b.png"_s, Qt::green)};
        QTest::mouseClick(rig.screen()->addPromosButton(), Qt::LeftButton);
        // Three files were picked and the middle one does not exist, so two remain.
        QTRY_COMPARE(rig.display.settings().promoPaths.size(), 2);
        // The crosses are clicked below, so the page has to show the new pictures first, not just
        // the service hold them.
        QTRY_COMPARE(rig.screen()->promoThumbs().size(), 2);
        QVERIFY(rig.display.settings().promoPaths.at(0).endsWith(u".png"_s));
        QCOMPARE(velktest::shownToastText(rig.screen()), QString());
        const QString kept = rig.display.settings().promoPaths.at(1);
        QTest::mouseClick(rig.screen()->promoCrosses().first(), Qt::LeftButton);
        QTRY_COMPARE(rig.display.settings().promoPaths, QStringList{kept});
        QTRY_COMPARE(rig.storedFiles(), QStringList{QFileInfo(kept).fileName()});
    }

    // "Как на кассе" clears the language; a tap on the chosen chip is
    // handed on too.
    void languageChips()
    {
        CustomerDisplaySettings settings;
        settings.enabled = true;
        settings.language = u"uz"_s;
        ShownDisplaySettings rig(settings);
        QList<OfficeChip *> chips = rig.screen()->languageChips()->chips();
        // The first chip stands for the till's own language, the last for English. A cleared
        // language shows as an empty selected value, not as a missing selection.
        QCOMPARE(chips.size(), 4);
        QCOMPARE(chips[0]->text(), u"Как на кассе"_s);
        QCOMPARE(rig.screen()->languageChips()->selected().toString(), u"uz"_s);
        QTest::mouseClick(chips[3], Qt::LeftButton);
        QTRY_COMPARE(rig.display.settings().language.value_or(QString()), u"en"_s);
        QTest::mouseClick(chips[0], Qt::LeftButton);
        QTRY_VERIFY(!rig.display.settings().language.has_value());
        QCOMPARE(rig.screen()->languageChips()->selected().toString(), QString());
    }
};

VELK_TEST(CustomerDisplaySettingsScreenTest)

#include "customer_display_settings_screen_test.moc"
