/*
 * Runs the customer display against a real helper process and checks what that process was told to
 * show. Rig holds the till's side: a test clock, the stores, a window facility and the display.
 * The helper reports its hellos and the messages it gets over a test channel into Rig::events,
 * which the cases filter by event and method. A case starts the display, waits for the helper's
 * first report, changes something on the till's side, then waits for the number of messages that
 * change should bring. A second suite checks the placement and needs two screens.
 */
#include "test_main.h"

#include "json_text.h"

#include "await.h"
#include "installed_stores.h"
#include "test_paths.h"

#include "core/menu/menu.h"
#include "core/menu/menu_product.h"
#include "core/order_model.h"
#include "displays/customer_display.h"
#include "platform/clock.h"
#include "platform/window_facility.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

using namespace velk;
using namespace velk::core;
using namespace velk::displays;
using namespace velk::platform;
using namespace Qt::StringLiterals;

namespace {

const QString kScreen = QString::fromLatin1(CustomerDisplay::kScreenChannel);

// The name doubles as the id, so two lines of one name hold the same product.
MenuProduct productOf(const char *name, qint64 price)
{
    return MenuProduct::fromJson(
        {{"id", name}, {"categoryId", "c"}, {"name", {{"ru", name}}}, {"basePrice", price}});
}

// Both arguments are fixed, so orders from separate calls differ only in the lines added to them.
TillOrder emptyOrder()
{
    return TillOrder(1, QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
}

// The price goes in twice, as the product's base price and as the line's own, so no line here
// carries a discount or a promotion.
TillOrder orderOf(std::initializer_list<std::pair<const char *, qint64>> lines)
{
    TillOrder order = emptyOrder();
    for (const auto &[name, price] : lines)
        order.lines.append(OrderLine(productOf(name, price), price));
    return order;
}

// The menu comes back const: a case that wants another one puts a new pointer into the rig instead
// of editing the menu the display may have read.
std::shared_ptr<const Menu> menuNamed(const char *name)
{
    auto menu = std::make_shared<Menu>();
    menu->locationName = QString::fromUtf8(name);
    return menu;
}

// The till's side as the shipped client has it, with the helper program as
// the display's: every message the helper gets and every answer to its
// hello come back here over a channel the test serves.
struct Rig
{
    TestClock clock;
    InstalledStores stores;
    WindowFacility windows;
    // The display's lambda reads this member at each call, so assigning a new menu and calling
    // menuChanged() is enough to change the look. It is declared before the display and so
    // outlives it.
    std::shared_ptr<const Menu> menu = menuNamed("Кафе «Лето»");
    CustomerDisplay display{windows, [this] { return menu; }};
    // In order of arrival and not cleared between steps, so an expected count includes everything
    // since the rig was made.
    QList<Json> events;

    // start() is given no settings, so they have to be in the store before it runs. The window
    // program and the test channel are set here for the same reason: the helper is launched and
    // reports back once start() is called.
    explicit Rig(CustomerDisplaySettings settings = {.enabled = true})
    {
        Clock::setInstance(&clock);
        settings.save();
        windows.setProgram(velktest::besideProgram(VELK_DISPLAY_WINDOW));
        // The handler only records: it answers each report with a null JSON. It captures the rig
        // itself, so the rig has to stay in place while the helper can report.
        windows.registerChannel(u"velk.test.display"_s, [this](QString, Json event) -> QCoro::Task<Json> {
            events.append(std::move(event));
            co_return Json();
        });
    }
    // The clock instance is a pointer to a member of this rig. The body of a destructor runs
    // before the members go, so the pointer is cleared while the clock still exists.
    ~Rig() { Clock::setInstance(nullptr); }

    // The end of the coroutine does not mean that the helper has reported yet, so cases wait for
    // its hello separately.
    void start()
    {
        velktest::runToEnd([this]() -> QCoro::Task<> { co_await display.start(); });
    }
    void update(CustomerDisplaySettings settings)
    {
        velktest::runToEnd([this, settings]() -> QCoro::Task<> { co_await display.update(settings); });
    }

    // An event without the "event" key counts as an empty name and is passed over instead of
    // throwing.
    QList<Json> of(const char *event) const
    {
        QList<Json> out;
        for (const Json &each : events) {
            if (each.value("event", "") == event)
                out.append(each);
        }
        return out;
    }
    // The arguments of the messages of one method, JSON texts read.
    QList<Json> messages(const char *method) const
    {
        QList<Json> out;
        for (const Json &each : of("message")) {
            if (each.value("method", "") != method)
                continue;
            // An argument that is a string is taken as JSON text and parsed, another is kept as it
            // is, so cases can index into both kinds alike.
            const Json &argument = each["argument"];
            out.append(argument.is_string()
                           ? json::parse(QByteArray::fromStdString(argument.get<std::string>()))
                           : argument);
        }
        return out;
    }
    QList<Json> snapshots() const { return messages("snapshot"); }
    // Null before the first snapshot, so a comparison with a real one fails instead of reading
    // past the end of an empty list.
    Json lastSnapshot() const
    {
        const QList<Json> all = snapshots();
        return all.isEmpty() ? Json() : all.last();
    }
    // Call it only once the hello with that index has arrived; the cases wait for the count of
    // hellos first.
    Json helloAnswer(qsizetype index = 0) const { return of("hello").value(index).value("answer", Json()); }
    // The hello's answer carries the snapshot and the look as JSON text inside the JSON, while the
    // placement is a plain object and needs no reading.
    static Json read(const Json &text)
    {
        return json::parse(QByteArray::fromStdString(text.get<std::string>()));
    }
};

} // namespace

// Each case that opens a display makes a Rig of its own, so the helper, the events and the counts
// start afresh.
class CustomerDisplayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startOpensOneWindow()
    {
        Rig rig;
        QSignalSpy changed(&rig.display, &CustomerDisplay::changed);
        rig.start();
        rig.start(); // the second does nothing
        QTRY_COMPARE(rig.of("hello").size(), 1);
        // The wait above ends as soon as one hello is in and would miss a second helper that is
        // slower to report, so the windows are counted as well.
        QCOMPARE(rig.windows.windows().size(), 1);
        QVERIFY(rig.display.isOpen());
        QVERIFY(changed.size() >= 1);
        const Json answer = rig.helloAnswer();
        // No order has been shown yet, so the hello is answered with the fixed idle snapshot.
        QCOMPARE(jsonText(Rig::read(answer["snapshot"])), jsonText(CustomerDisplaySnapshot::idle().toJson()));
        // No logo: the name and the pictures only.
        QCOMPARE(jsonText(Rig::read(answer["look"])),
                 jsonText((Json{{"venueName", "Кафе «Лето»"}, {"promoPaths", Json::array()}})));
        QVERIFY(answer["placement"].is_object());
        // With a single screen the display shares it with the till and stays an ordinary window.
        QCOMPARE(jsonText(answer["placement"]["fullScreen"]), jsonText(Json(false)));
    }

    void disabledStartOpensNothing()
    {
        // Default settings leave the display off. It still counts as started, so "started" and
        // "open" are separate states, and the window facility is not even prepared.
        Rig rig(CustomerDisplaySettings{});
        rig.start();
        QVERIFY(rig.display.isStarted());
        QVERIFY(!rig.windows.isPrepared());
        QVERIFY(rig.windows.windows().isEmpty());
        QVERIFY(!rig.display.isOpen());
        // Nothing is built or sent for a display nobody wants.
        rig.display.showOrder(orderOf({{"Плов", 30'000}}), u"UZS"_s, std::nullopt, u"ru"_s);
        QVERIFY(!rig.display.isOpen());
    }

    void sendsOnlyWhatChanged()
    {
        Rig rig;
        rig.start();
        QTRY_COMPARE(rig.of("hello").size(), 1);
        const TillOrder order = orderOf({{"Плов", 30'000}, {"Чай", 5'000}});
        rig.display.showOrder(order, u"UZS"_s, std::nullopt, u"ru"_s);
        rig.display.showOrder(order, u"UZS"_s, std::nullopt, u"ru"_s);
        // A marker after them: the idle of the lock screen.
        rig.display.lockScreenShown();
        // Three calls, two snapshots: the repeated order sends nothing. Had it been sent, the
        // snapshot at index 1 would be the order again and not the idle, so the last check catches
        // it even if the wait ends early.
        QTRY_COMPARE(rig.snapshots().size(), 2);
        QCOMPARE(jsonText(rig.snapshots().at(0)["phase"]), jsonText(Json("building")));
        QCOMPARE(rig.snapshots().at(0)["lines"].size(), 2u);
        QCOMPARE(jsonText(rig.snapshots().at(1)), jsonText(CustomerDisplaySnapshot::idle().toJson()));
    }

    // The snapshots come in a fixed sequence that the counts follow: the order, the thanks, the
    // till's empty order once the thanks are over, and the fixed idle.
    void thanksThenTheOrder()
    {
        Rig rig(CustomerDisplaySettings{.enabled = true, .language = u"en"_s});
        rig.start();
        QTRY_COMPARE(rig.of("hello").size(), 1);
        rig.display.showOrder(orderOf({{"Плов", 30'000}}), u"UZS"_s, std::nullopt, u"ru"_s);
        QTRY_COMPARE(rig.snapshots().size(), 1);
        rig.display.showThanks(0, u"UZS"_s, u"ru"_s);
        // The till's new empty order does not end the thank-you page.
        rig.display.showOrder(emptyOrder(), u"UZS"_s, std::nullopt, u"ru"_s);
        // Two and not three: the empty order is held back while the thanks are up. A change of 0
        // is still written as a number.
        QTRY_COMPARE(rig.snapshots().size(), 2);
        QCOMPARE(jsonText(rig.lastSnapshot()["phase"]), jsonText(Json("thanks")));
        QCOMPARE(jsonText(rig.lastSnapshot()["change"]), jsonText(Json(0)));
        // The language of the settings wins over the "ru" passed with the call.
        QCOMPARE(jsonText(rig.lastSnapshot()["locale"]), jsonText(Json("en")));
        // The two steps add up to exactly kThanksMs, the point at which the thanks end and the
        // order held back goes out as the third snapshot.
        rig.clock.advance(CustomerDisplay::kThanksMs - 1);
        rig.clock.advance(1);
        QTRY_COMPARE(rig.snapshots().size(), 3);
        // An empty order of the till: idle in the configured language.
        QCOMPARE(jsonText(rig.lastSnapshot()["phase"]), jsonText(Json("idle")));
        QCOMPARE(jsonText(rig.lastSnapshot()["locale"]), jsonText(Json("en")));
        // The currency and the language tell this idle from the fixed one, which has no currency
        // and is in Russian.
        QCOMPARE(jsonText(rig.lastSnapshot()["currency"]), jsonText(Json("UZS")));
        // showIdle: the fixed idle, in Russian whatever the settings say.
        rig.display.showIdle();
        QTRY_COMPARE(rig.snapshots().size(), 4);
        QCOMPARE(jsonText(rig.lastSnapshot()), jsonText(CustomerDisplaySnapshot::idle().toJson()));
    }

    void lockScreenKeepsIdle()
    {
        Rig rig(CustomerDisplaySettings{.enabled = true, .language = u"en"_s});
        rig.start();
        QTRY_COMPARE(rig.of("hello").size(), 1);
        // A hide without a show must leave the depth at 0. At -1 the lockScreenShown() below would
        // only bring it back to 0, and the next order would show through the lock screen.
        rig.display.lockScreenHidden(); // without a shown one
        QCOMPARE(rig.display.lockDepth(), 0);
        rig.display.showOrder(orderOf({{"Плов", 30'000}}), u"UZS"_s, std::nullopt, u"ru"_s);
        rig.display.lockScreenShown();
        rig.display.showOrder(orderOf({{"Плов", 30'000}, {"Чай", 5'000}}), u"UZS"_s, std::nullopt, u"ru"_s);
        // The first order and the idle of the lock screen. The two-line order given while locked
        // is remembered but not sent.
        QTRY_COMPARE(rig.snapshots().size(), 2);
        QCOMPARE(jsonText(rig.lastSnapshot()), jsonText(CustomerDisplaySnapshot::idle().toJson()));
        rig.display.lockScreenHidden();
        // Unlocking sends the latest order, so the third snapshot has two lines, not the one line
        // shown before the lock.
        QTRY_COMPARE(rig.snapshots().size(), 3);
        QCOMPARE(rig.lastSnapshot()["lines"].size(), 2u);
        QCOMPARE(rig.display.lockDepth(), 0);
    }

    void lookFollowsTheMenu()
    {
        Rig rig(CustomerDisplaySettings{.enabled = true, .promoPaths = {u"/p/1.png"_s}});
        rig.start();
        QTRY_COMPARE(rig.of("hello").size(), 1);
        rig.display.menuChanged(); // the same look: nothing sent
        rig.menu = menuNamed("Новое имя");
        rig.display.menuChanged();
        // Had the first menuChanged() sent its unchanged look, the message at index 0 would still
        // carry the old name.
        QTRY_COMPARE(rig.messages("look").size(), 1);
        QCOMPARE(jsonText(rig.messages("look").at(0)),
                 jsonText((Json{{"venueName", "Новое имя"}, {"promoPaths", Json::array({"/p/1.png"})}})));
        // A logo of the settings' own; a receipt logo is not sent with it.
        auto withLogo = std::make_shared<Menu>(*rig.menu);
        // Two bytes for 8 by 2, one for each row of eight. They travel as base64: F0 0F becomes
        // "8A8=". The menu is copied first, because the rig's own is const.
        withLogo->receiptSettings.width = 8;
        withLogo->receiptSettings.height = 2;
        withLogo->receiptSettings.logoBytes = QByteArray("\xF0\x0F", 2);
        rig.menu = withLogo;
        rig.display.menuChanged();
        QTRY_COMPARE(rig.messages("look").size(), 2);
        QCOMPARE(jsonText(rig.messages("look").at(1)["logoRaster"]),
                 jsonText((Json{{"width", 8}, {"height", 2}, {"data", "8A8="}})));
        // Starting from the current settings keeps the promo path, which the third look must still
        // have. With a logo path set, logoRaster is gone from the look although the menu still has
        // its logo.
        CustomerDisplaySettings settings = rig.display.settings();
        settings.logoPath = u"/p/logo.png"_s;
        rig.update(settings);
        QTRY_COMPARE(rig.messages("look").size(), 3);
        QCOMPARE(jsonText(rig.messages("look").at(2)),
                 jsonText((Json{{"venueName", "Новое имя"},
                                {"logoPath", "/p/logo.png"},
                                {"promoPaths", Json::array({"/p/1.png"})}})));
    }

    void disableThenEnable()
    {
        Rig rig;
        rig.start();
        QTRY_COMPARE(rig.of("hello").size(), 1);
        // Made after the display has opened, so it counts only the signals of the update.
        QSignalSpy changed(&rig.display, &CustomerDisplay::changed);
        rig.update({.enabled = false});
        QVERIFY(!rig.display.isOpen());
        QCOMPARE(changed.size(), 2); // the close, then the update
        // The display counts as closed at once, but the helper gets its message and ends a little
        // later, so these two are waited for.
        QTRY_COMPARE(rig.messages("close").size(), 1);
        QTRY_VERIFY(rig.windows.windows().isEmpty());
        // update() also saves: the store already has the new value.
        QCOMPARE(CustomerDisplaySettings::load().enabled, false);
        rig.update({.enabled = true});
        QTRY_COMPARE(rig.of("hello").size(), 2);
        QVERIFY(rig.display.isOpen());
        QCOMPARE(rig.windows.windows().size(), 1);
        // Different process ids show that enabling started a new helper and did not bring back the
        // old one.
        QVERIFY(rig.of("hello").at(0)["pid"] != rig.of("hello").at(1)["pid"]);
    }

    void killedWindowIsForgotten()
    {
        Rig rig;
        rig.start();
        QTRY_COMPARE(rig.of("hello").size(), 1);
        QSignalSpy changed(&rig.display, &CustomerDisplay::changed);
        ::kill(pid_t(rig.of("hello").at(0)["pid"].get<qint64>()), SIGKILL);
        // SIGKILL cannot be caught, so the helper sends no farewell; the till's side has to notice
        // the end of the process, and that takes a moment.
        QTRY_VERIFY(!rig.display.isOpen());
        QCOMPARE(changed.size(), 1);
        // Not opened again by itself: only the settings or their button do.
        rig.display.showOrder(orderOf({{"Плов", 30'000}}), u"UZS"_s, std::nullopt, u"ru"_s);
        QVERIFY(!rig.display.isOpening());
        QVERIFY(rig.windows.windows().isEmpty());
    }

    void lateHelloGetsTheState()
    {
        // With this variable set the helper reports "ready" and holds back its hello until the
        // case asks for it, which leaves time to change the state in between.
        qputenv("VELK_TEST_DISPLAY_QUIET", "1");
        Rig rig(CustomerDisplaySettings{.enabled = true, .language = u"en"_s});
        rig.start();
        // A running process keeps its own copy of the environment, so this affects only the
        // helpers started later.
        qunsetenv("VELK_TEST_DISPLAY_QUIET");
        QTRY_COMPARE(rig.of("ready").size(), 1);
        rig.display.showOrder(orderOf({{"Плов", 30'000}}), u"UZS"_s, std::nullopt, u"ru"_s);
        rig.menu = menuNamed("Другое");
        rig.display.menuChanged();
        const QString window = *rig.display.windowId();
        const QString method = u"test.hello"_s;
        const Json none;
        // Makes the helper say its hello now, after both the order and the menu have changed.
        velktest::runToEnd(
            [&]() -> QCoro::Task<> { co_await rig.windows.invoke(window, kScreen, method, none); });
        QTRY_COMPARE(rig.of("hello").size(), 1);
        const Json answer = rig.helloAnswer();
        // The answer is built from the current state: it equals the last snapshot sent and not the
        // idle the display began with.
        QCOMPARE(jsonText(Rig::read(answer["snapshot"])), jsonText(rig.lastSnapshot()));
        QCOMPARE(jsonText(Rig::read(answer["snapshot"])["phase"]), jsonText(Json("building")));
        QCOMPARE(jsonText(Rig::read(answer["look"])["venueName"]), jsonText(Json("Другое")));
        QVERIFY(answer["placement"].is_object());
    }

    void picturesStayInTheirFolder()
    {
        // The picture folder lies under the data home, so pointing that at a temporary folder
        // keeps the case away from the user's own pictures.
        QTemporaryDir home;
        const QByteArray before = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", before); });
        // There is no Rig here, so the case sets a clock itself. It stands still unless advanced,
        // which puts all the pictures in the same tick.
        TestClock clock;
        Clock::setInstance(&clock);
        const auto back = qScopeGuard([] { Clock::setInstance(nullptr); });

        const QString jpeg = velktest::await(CustomerDisplay::storeImage("jpeg", u"Promo.JPG"_s));
        const QString png = velktest::await(CustomerDisplay::storeImage("png", u"scan"_s));
        // The contents are plain words, so the ending comes from the name: "Promo.JPG" gives .jpg
        // in lower case, and "scan", with no ending, gives .png.
        QVERIFY2(jpeg.endsWith(u".jpg"), qPrintable(jpeg));
        QVERIFY2(png.endsWith(u".png"), qPrintable(png));
        QVERIFY(jpeg.startsWith(CustomerDisplay::imageFolder() + u'/'));
        // Two in the same tick still get a file each.
        const QString again = velktest::await(CustomerDisplay::storeImage("again", u"scan.png"_s));
        QVERIFY(again != png);
        QFile stored(png);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // The third picture came in the same tick and must not have overwritten this one.
        QCOMPARE(stored.readAll(), QByteArray("png"));

        // Outside the folder, or a link out of it: left alone.
        const QString outside = home.filePath(u"keep.txt"_s);
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString link = CustomerDisplay::imageFolder() + u"/link.png"_s;
        QVERIFY(QFile::link(outside, link));
        // The one real picture stands last, so its removal also shows that the refused paths, the
        // folder itself and the missing path before it did not stop the run. The png is not listed
        // and has to stay.
        const QList<std::optional<QString>> paths{outside, link, CustomerDisplay::imageFolder(), std::nullopt,
                                                  jpeg};
        velktest::runToEnd([&]() -> QCoro::Task<> {
            for (const std::optional<QString> &path : paths)
                co_await CustomerDisplay::deleteImage(path);
        });
        QVERIFY(QFile::exists(outside));
        QVERIFY(QDir(CustomerDisplay::imageFolder()).exists());
        QVERIFY(!QFile::exists(jpeg));
        QVERIFY(QFile::exists(png));
    }
};

// Under the offscreen platform with two screens (a ctest entry of its own):
// the display goes full screen on the screen that is not the till's.
class CustomerDisplayScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placesOnTheOtherScreen()
    {
        // The ordinary run may have a single screen, and there the case has nothing to check.
        if (QGuiApplication::screens().size() < 2)
            QSKIP("needs the offscreen platform with two screens");
        Rig rig;
        rig.start();
        QTRY_COMPARE(rig.of("hello").size(), 1);
        const QScreen *primary = QGuiApplication::primaryScreen();
        // The first screen in the list that is not the primary one, whichever of the two the
        // platform lists first.
        const QScreen *other =
            QGuiApplication::screens().at(QGuiApplication::screens().at(0) == primary ? 1 : 0);
        const QRect area = other->availableGeometry();
        QCOMPARE(jsonText(rig.helloAnswer()["placement"]), jsonText((Json{{"x", double(area.x())},
                                                                          {"y", double(area.y())},
                                                                          {"width", double(area.width())},
                                                                          {"height", double(area.height())},
                                                                          {"fullScreen", true}})));
        // The till's own screen chosen: a window there, not full screen.
        CustomerDisplaySettings settings = rig.display.settings();
        settings.displayId = primary->name();
        rig.update(settings);
        // A new choice of screen reaches the open window as a "place" message; the window is not
        // opened again.
        QTRY_COMPARE(rig.messages("place").size(), 1);
        const QRect own = primary->availableGeometry();
        QCOMPARE(jsonText(rig.messages("place").at(0)), jsonText((Json{{"x", double(own.x())},
                                                                       {"y", double(own.y())},
                                                                       {"width", double(own.width())},
                                                                       {"height", double(own.height())},
                                                                       {"fullScreen", false}})));
    }
};

VELK_TEST(CustomerDisplayTest)
VELK_TEST(CustomerDisplayScreensTest)

#include "customer_display_test.moc"
