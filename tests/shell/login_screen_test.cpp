#include "app/app_shell_screens.h"
#include "await.h"
#include "sign_in_fixture.h"
#include "test_main.h"

#include "kit/press_ink.h"
#include "kit/text_block.h"
#include "shell/ui/auth_dialog.h"
#include "shell/ui/login_screen.h"
#include "shell/ui/shell_screens.h"
#include "sync/cash_shift.h"
#include "sync/device_pairing.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;
using namespace velk::kit;

namespace {

// Both paths carry the location that the tests open the screen with; a script set on another
// location's path would not answer its checks.
const QString kVerifyPath = QStringLiteral("/api/pos/loc-center/verify-pin");
const QString kVerifyAdminPath = QStringLiteral("/api/pos/loc-center/verify-admin");

// Finds the key for each digit afresh on the top page by object name, so 1 taps "key1". The PIN
// screen must be on top for the whole entry.
void typePin(SignInStage &stage, const QString &pin)
{
    for (QChar digit : pin)
        tapOn(stage.top(QStringLiteral("key") + digit));
}

// Leaves the PIN screen as the sole page on the stack. With returnUser set it acts as the lock
// screen, which hands the user back to the page below.
LoginScreen *openLogin(SignInStage &stage, bool returnUser = false)
{
    auto *screen = new LoginScreen(QStringLiteral("loc-center"), returnUser);
    stage.navigator->replaceAll(screen);
    // Works off the events queued by showing the page before the caller taps on it.
    QCoreApplication::processEvents();
    return screen;
}

// Signs in to the administrator dialog on top.
void adminSignIn(SignInStage &stage)
{
    // The dialog may open on a later turn of the event loop, so its fields are looked up after
    // this wait.
    QTRY_VERIFY(stage.top<AuthDialog>(QStringLiteral("authDialog")));
    stage.top<QLineEdit>(QStringLiteral("identifierField"))->setText(QStringLiteral("owner@velk.demo"));
    stage.top<QLineEdit>(QStringLiteral("passwordField"))->setText(QStringLiteral("velk-demo-1"));
    tapOn(stage.top(QStringLiteral("authSubmit")));
}

// The run's screens with one of them ("landing", "cabinet" for the office
// home, or "kds") a page named after what it was asked for.
class ReplacedScreens : public AppShellScreens
{
public:
    explicit ReplacedScreens(QString replaced)
        : m_replaced(std::move(replaced))
    {}

    QWidget *landing(const QString &locationId, const RosterUser &user) override
    {
        // Other values fall through to the base rule, and landingThroughTheShell() expects that
        // rule to reach the two overrides below.
        return m_replaced == u"landing" ? named(u"landing "_s + user.id)
                                        : AppShellScreens::landing(locationId, user);
    }
    QWidget *officeHome(const QString &locationId, const RosterUser &user) override
    {
        return m_replaced == u"cabinet" ? named(u"home "_s + locationId + u' ' + user.id)
                                        : AppShellScreens::officeHome(locationId, user);
    }
    QWidget *kitchenDisplay(const QString &locationId) override
    {
        return m_replaced == u"kds" ? named(u"kitchen "_s + locationId)
                                    : AppShellScreens::kitchenDisplay(locationId);
    }

private:
    // The name carries the arguments, so one comparison of the stack shows both which page was
    // asked for and with what, as in "home loc-center u-9".
    static QWidget *named(const QString &name)
    {
        auto *page = new QWidget;
        page->setObjectName(name);
        return page;
    }

    QString m_replaced;
};

} // namespace

class PinLoginScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void fourthDigitSendsOnce()
    {
        SignInStage stage;
        stage.service.state()["devices"] = standin::Json::object();
        stage.service.state()["devices"]["dev-7"] = {{"locationId", "loc-center"}};
        velkHttp().identity().setDeviceId(QStringLiteral("dev-7"));
        // A slow answer, so taps during the check can be tried.
        standin::Script slow;
        // Long enough for the extra digit and the backspace to arrive while the check is still
        // out.
        slow.delayMs = 300;
        slow.status = 200;
        slow.body = QByteArray::fromStdString(
            standin::Json{{"ok", true}, {"user", SignInStage::userJson("u-1", {"till"})}}.dump());
        stage.service.script("POST", kVerifyPath, slow);
        LoginScreen *screen = openLogin(stage);

        typePin(stage, QStringLiteral("123"));
        QCOMPARE(screen->entry().digits(), QStringLiteral("123"));
        // A check sent would have made the entry busy already.
        QVERIFY(!screen->entry().busy());
        QCOMPARE(stage.service.count("POST", kVerifyPath), 0); // no confirm key, nothing yet
        typePin(stage, QStringLiteral("4"));
        // The fourth digit itself starts the check: the entry is busy as soon as the tap returns,
        // with no turn of the event loop between.
        QVERIFY(screen->entry().busy());
        typePin(stage, QStringLiteral("5")); // ignored while the check runs
        tapOn(stage.top(QStringLiteral("keyBackspace")));
        // Both later taps were dropped; otherwise the entry would read 12345 or 123.
        QCOMPARE(screen->entry().digits(), QStringLiteral("1234"));

        QTRY_COMPARE(stage.stack(), QStringList{QStringLiteral("officeHome")});
        const auto requests = stage.service.logFor("POST", kVerifyPath);
        QCOMPARE(requests.size(), 1);
        const standin::Json body = requests[0].json();
        QCOMPARE(QString::fromStdString(body.value("pin", std::string())), QStringLiteral("1234"));
        QCOMPARE(QString::fromStdString(body.value("deviceId", std::string())), QStringLiteral("dev-7"));
        // The identity is shared by the whole process, so the device id must not stay for the next
        // test.
        velkHttp().identity().setDeviceId(std::nullopt);
    }

    // The PIN screen shows while the device services start; a check typed
    // before the stored token is read waits for it and goes out as the
    // device, and the shift notice waits for the store's read-back.
    void checkWaitsForTheDeviceToken()
    {
        SignInStage stage;
        stage.scriptAnswer(kVerifyPath, 200,
                           {{"ok", true}, {"user", SignInStage::userJson("u-1", {"till"})}});
        // The stage has already given the identity a token. The test keeps a copy, takes the token
        // away and lets the hook hand it back later.
        const std::optional<QString> token = velkHttp().identity().token();
        QVERIFY(token);
        velkHttp().identity().setToken(std::nullopt);
        // Holds the start of the services: the hook waits for a timer that nobody has started yet,
        // so the token stays unread for as long as the test needs.
        QTimer gate;
        gate.setSingleShot(true);
        DeviceServiceHooks hooks;
        // The hook refers to the timer and the token by reference, so both must live until the
        // start has been awaited below.
        hooks.readToken = [&gate, &token]() -> QCoro::Task<std::optional<QString>> {
            co_await qCoro(&gate, &QTimer::timeout);
            co_return token;
        };
        DeviceServices::instance().setHooks(hooks);
        // Not awaited here, since the gate is still closed and the wait would not end.
        QCoro::Task<> started = DeviceServices::instance().start(QStringLiteral("loc-center"));
        LoginScreen *screen = openLogin(stage);
        QVERIFY(DeviceServices::instance().isStarting());
        // The store has not been read back, so whether a shift is open is not known and the notice
        // stays away.
        QVERIFY(!screen->shiftNoticeShown());

        typePin(stage, QStringLiteral("1357"));
        // The entry is locked while the check waits for the token, just as it is while a request
        // is out.
        QVERIFY(screen->entry().busy());
        // A zero timeout fires on the next pass of the event loop, which the following await runs.
        gate.start(0);
        velktest::await(std::move(started));
        QTRY_COMPARE(stage.stack(), QStringList{QStringLiteral("officeHome")});
        const auto requests = stage.service.logFor("POST", kVerifyPath);
        QCOMPARE(requests.size(), 1);
        // The identity had no token when the PIN was typed, so a request sent at once could not
        // have carried this header.
        QCOMPARE(requests[0].header("Authorization"), "Bearer " + token->toUtf8());
    }

    void landing_data()
    {
        QTest::addColumn<QStringList>("accessTypes");
        QTest::addColumn<QString>("landing");
        // The kitchen display opens for a user whose single access type is kds. Any second type,
        // or none at all, leads to the office home.
        QTest::newRow("kds") << QStringList{"kds"} << "kds";
        QTest::newRow("kds and till") << QStringList{"kds", "till"} << "officeHome";
        QTest::newRow("none") << QStringList{} << "officeHome";
        QTest::newRow("waiter and kds") << QStringList{"waiter", "kds"} << "officeHome";
    }
    void landing()
    {
        QFETCH(QStringList, accessTypes);
        QFETCH(QString, landing);
        SignInStage stage;
        stage.scriptAnswer(kVerifyPath, 200,
                           {{"ok", true}, {"user", SignInStage::userJson("u-1", accessTypes)}});
        // A page under the PIN screen tells a replacement from other moves: a push would leave
        // three pages, and clearing the stack would leave the landing alone.
        auto *below = new QWidget;
        below->setObjectName(QStringLiteral("below"));
        stage.navigator->replaceAll(below);
        stage.navigator->push(new LoginScreen(QStringLiteral("loc-center"), false));
        typePin(stage, QStringLiteral("1357"));
        // The landing takes the PIN screen's own place.
        QTRY_COMPARE(stage.stack(), (QStringList{QStringLiteral("below"), landing}));
    }

    // The PIN screen lands through the shell's one rule, so what the
    // composition root or a test puts in place of a landing screen is what
    // opens, and the user is signed in.
    void landingThroughTheShell_data()
    {
        QTest::addColumn<QString>("replaced");
        QTest::addColumn<QStringList>("accessTypes");
        QTest::addColumn<QString>("landing");
        // The whole-landing replacement comes before the choice by access type, so even a kitchen
        // user gets it.
        QTest::newRow("whole landing, kitchen user") << "landing" << QStringList{"kds"} << "landing u-9";
        QTest::newRow("office home") << "cabinet" << QStringList{"till"} << "home loc-center u-9";
        // A kitchen user does not pass through the office home, so replacing that page has no
        // effect and the usual kitchen display opens.
        QTest::newRow("office home, kitchen user") << "cabinet" << QStringList{"kds"} << "kds";
        QTest::newRow("kitchen display") << "kds" << QStringList{"kds"} << "kitchen loc-center";
    }
    void landingThroughTheShell()
    {
        QFETCH(QString, replaced);
        QFETCH(QStringList, accessTypes);
        QFETCH(QString, landing);
        SignInStage stage;
        stage.scriptAnswer(kVerifyPath, 200,
                           {{"ok", true}, {"user", SignInStage::userJson("u-9", accessTypes)}});
        ReplacedScreens screens(replaced);
        ShellScreens *const saved = shellScreens();
        setShellScreens(&screens);
        // Declared after the replaced screens, so it runs before they are destroyed and the shell
        // is not left pointing at them. It also runs when a check fails and leaves the function
        // early.
        const auto restore = qScopeGuard([saved] { setShellScreens(saved); });
        // Cleared first, so that u-9 at the end can come from nothing but this sign-in.
        setSignedInUserId(std::nullopt);
        openLogin(stage);
        typePin(stage, QStringLiteral("1357"));
        QTRY_COMPARE(stage.stack(), QStringList{landing});
        QCOMPARE(signedInUserId(), std::optional<QString>(u"u-9"_s));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // One entry per refusal with its text in both languages; the loops below turn the six
        // entries into twelve tests. An empty code means the answer has no error field, and status
        // 0 means the service is down. An unknown code gets the same wrong-PIN text as no code.
        const struct
        {
            const char *code;
            int status;
            const char *ru;
            const char *en;
        } rows[] = {
            {"no-access", 403, "Нет доступа к кассе", "No access to the till"},
            {"org-deleted", 403, "Этот аккаунт удалён. Обратитесь в поддержку.",
             "This account has been deleted. Please contact support."},
            {"too-many-attempts", 429, "Слишком много неверных PIN. Подождите 10 минут.",
             "Too many wrong PINs. Please wait 10 minutes."},
            {"", 401, "Неверный ПИН", "Wrong PIN"},
            {"something-new", 400, "Неверный ПИН", "Wrong PIN"},
            {"offline", 0, "Нет связи с сервером. Этот ПИН ещё не входил на этом устройстве",
             "No connection to the server. This PIN hasn’t signed in on this device yet"},
        };
        for (const auto &row : rows) {
            for (const char *language : {"ru", "en"}) {
                // An empty code begins with the terminating zero, so its rows are named "no code
                // ru" and "no code en".
                QTest::addRow("%s %s", *row.code ? row.code : "no code", language)
                    << QString::fromLatin1(language) << row.status << QString::fromLatin1(row.code)
                    << QString::fromUtf8(QByteArrayView(language) == "ru" ? row.ru : row.en);
            }
        }
    }
    void refusals()
    {
        QFETCH(QString, language);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, text);
        SignInStage stage;
        // Set before the screen is made, so it is built in the row's language.
        CurrentLanguage::instance().setCode(language);
        if (status == 0) {
            stage.service.setDown(true);
        } else {
            standin::Json body{{"ok", false}};
            // Without a code the field is left out altogether, which is a different answer from an
            // empty error text.
            if (!code.isEmpty())
                body["error"] = code.toStdString();
            stage.scriptAnswer(kVerifyPath, status, body);
        }
        LoginScreen *screen = openLogin(stage);
        typePin(stage, QStringLiteral("8642"));
        QTRY_COMPARE(screen->statusText(), text);
        // The failed PIN is cleared and the entry is free, so the user can type four new digits
        // straight away.
        QCOMPARE(screen->entry().digits(), QString());
        QVERIFY(!screen->entry().busy());
        QCOMPARE(stage.stack(), QStringList{QStringLiteral("loginScreen")});

        tapOn(stage.top(QStringLiteral("keyBackspace"))); // backspace leaves the error
        QCOMPARE(screen->statusText(), text);
        typePin(stage, QStringLiteral("1")); // the next digit clears it
        // The status is empty at once: the digit clears it without waiting for another check.
        QCOMPARE(screen->statusText(), QString());
    }

    void reconnect_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("returnUser");
        QTest::newRow("unlinked, confirmed") << "device-unlinked"
                                             << "Устройство отвязано" << true << false;
        QTest::newRow("unlinked, declined") << "device-unlinked"
                                            << "Устройство отвязано" << false << false;
        QTest::newRow("location gone, confirmed") << "location-not-found"
                                                  << "Точка не подключена" << true << false;
        // The lock screen gets the same treatment: a lost pairing ends in the pairing page, not in
        // a return to the locked one.
        QTest::newRow("lock screen, unlinked, confirmed") << "device-unlinked"
                                                          << "Устройство отвязано" << true << true;
    }
    void reconnect()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(bool, confirm);
        QFETCH(bool, returnUser);
        SignInStage stage;
        // Stores a real pairing first, so that the test can tell whether it was removed or kept.
        velktest::await(DevicePairing::saveLocationId(QStringLiteral("loc-center"), QStringLiteral("dev-7")));
        stage.scriptAnswer(kVerifyPath, 403, {{"ok", false}, {"error", code.toStdString()}});
        // On confirming, this page has to go as well, because it belongs to a pairing that no
        // longer exists.
        auto *below = new QWidget;
        below->setObjectName(QStringLiteral("locked page"));
        stage.navigator->replaceAll(below);
        stage.navigator->push(new LoginScreen(QStringLiteral("loc-center"), returnUser));
        typePin(stage, QStringLiteral("2468"));

        QTRY_VERIFY(stage.top(QStringLiteral("reconnectButton")));
        // The cast fails unless the question is a modal route lying over the PIN screen.
        auto *modal = qobject_cast<ModalRoute *>(stage.navigator->top());
        QVERIFY(modal);
        QVERIFY(!modal->findChildren<QLabel *>().isEmpty());
        // The title is recognised by its text among the modal's labels, so the test does not
        // depend on their order or names.
        bool titled = false;
        for (QLabel *label : modal->findChildren<QLabel *>())
            titled = titled || label->text() == title;
        QVERIFY(titled);

        if (confirm) {
            tapOn(stage.top(QStringLiteral("reconnectButton")));
            // The pairing page replaces the whole stack. The local store has been cleared once,
            // and the saved location and the token are gone too.
            QTRY_COMPARE(stage.stack(), QStringList{QStringLiteral("pairing")});
            QCOMPARE(stage.storeCleared, 1);
            QVERIFY(!(velktest::await(DevicePairing::readLocationId())).has_value());
            QVERIFY(!(velkHttp().identity().token()).has_value());
        } else {
            // Closing the modal in any way but the button counts as declining, so the pairing and
            // the store must be untouched.
            stage.navigator->pop();
            QTRY_COMPARE(stage.stack(), (QStringList{"locked page", "loginScreen"}));
            QCOMPARE(stage.storeCleared, 0);
            QCOMPARE(velktest::await(DevicePairing::readLocationId()),
                     std::optional<QString>(QStringLiteral("loc-center")));
        }
    }

    // The lock flow: the user who locked continues; anyone else lands on
    // their own page and the locked page is gone.
    void lockFlow_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("continues");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("same user") << "1111" << true << QStringList{"locked page"};
        QTest::newRow("another user") << "2222" << false << QStringList{"officeHome"};
        QTest::newRow("another, kitchen only") << "3333" << false << QStringList{"kds"};
    }
    void lockFlow()
    {
        QFETCH(QString, pin);
        QFETCH(bool, continues);
        QFETCH(QStringList, stack);
        // Declared before the stage: its navigator resumes the wait when it goes.
        std::optional<std::optional<RosterUser>> outcome;
        // Null until the stage exists. The lambda below refers to it by reference and reads it
        // when it is called, after the page has been made.
        QWidget *page = nullptr;
        RosterUser owner;
        // The id of the user who locked; the PIN's user is compared with it to decide who
        // continues.
        owner.id = QStringLiteral("u-owner");
        auto lock = [&]() -> QCoro::Task<> {
            outcome = co_await lockPage(page, QStringLiteral("loc-center"), owner.id);
        };
        SignInStage stage;
        page = new QWidget;
        page->setObjectName(QStringLiteral("locked page"));
        stage.navigator->replaceAll(page);
        // Runs up to the wait inside lockPage(), which leaves the PIN screen on top. The task is
        // kept in a variable while the test types.
        auto running = lock();
        QTRY_COMPARE(stage.stack(), (QStringList{"locked page", "loginScreen"}));
        QVERIFY(stage.top<LoginScreen>(QStringLiteral("loginScreen"))->returnUser());
        typePin(stage, pin);
        QTRY_VERIFY(outcome.has_value());
        // The outer optional says the wait has ended, the inner one whether a user came back. A
        // different user ends the wait with an empty inner value.
        QCOMPARE(outcome->has_value(), continues);
        // For the same user the PIN screen closes and uncovers the locked page; for another the
        // whole stack becomes that user's own landing.
        QTRY_COMPARE(stage.stack(), stack);
    }

    void unlink_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("stack");
        // The empty name is the refusal modal on top, which has no object name. This row never
        // gets to the confirmation, so its confirm value is not used.
        QTest::newRow("no right") << QStringList{"order.pay"} << true << QStringList{"loginScreen", ""};
        QTest::newRow("right, kept") << QStringList{"device.exit"} << false << QStringList{"loginScreen"};
        QTest::newRow("right, confirmed") << QStringList{"device.exit"} << true << QStringList{"pairing"};
    }
    void unlink()
    {
        QFETCH(QStringList, permissions);
        QFETCH(bool, confirm);
        QFETCH(QStringList, stack);
        SignInStage stage;
        // The sign-in succeeds in all three rows. What differs is the permission list, which
        // decides whether the confirmation is offered.
        stage.scriptAnswer(kVerifyAdminPath, 200,
                           {{"ok", true}, {"user", SignInStage::userJson("u-adm", {"office"}, permissions)}});
        openLogin(stage);
        tapOn(stage.top(QStringLiteral("deviceMenuButton")));
        QTRY_VERIFY(stage.top(QStringLiteral("menuUnlink")));
        tapOn(stage.top(QStringLiteral("menuUnlink")));
        adminSignIn(stage);

        if (!permissions.contains(QStringLiteral("device.exit"))) {
            // Only the sign-in modal closed; the refusal shows over the PIN screen.
            QTRY_VERIFY(stage.top(QStringLiteral("modalText")));
            QCOMPARE(stage.top<TextBlock>(QStringLiteral("modalText"))->text(),
                     QStringLiteral("У вашей роли нет прав на отвязку устройства."));
            QCOMPARE(stage.stack(), stack);
            // The refusal comes before anything is touched, so the device's data is still there.
            QCOMPARE(stage.storeCleared, 0);
            return;
        }
        QTRY_VERIFY(stage.top(QStringLiteral("confirmOk")));
        // The administrator dialog has closed and the question lies over the PIN screen, which is
        // not replaced until the user confirms.
        QCOMPARE(stage.stack().first(), QStringLiteral("loginScreen"));
        tapOn(stage.top(confirm ? QStringLiteral("confirmOk") : QStringLiteral("confirmCancel")));
        QTRY_COMPARE(stage.stack(), stack);
        // Cancelling keeps the data; confirming clears it once.
        QCOMPARE(stage.storeCleared, confirm ? 1 : 0);
    }

    // The device menu's administrator sign-in: in place of the PIN screen, or
    // handed back to the page that locked.
    void adminFromMenu_data()
    {
        QTest::addColumn<bool>("returnUser");
        QTest::addColumn<QStringList>("stack");
        // Without a page waiting for the user, the PIN screen is replaced by the administrator's
        // landing. The lock screen simply closes and leaves the page below.
        QTest::newRow("sign-in screen") << false << QStringList{"below", "officeHome"};
        QTest::newRow("lock screen") << true << QStringList{"below"};
    }
    void adminFromMenu()
    {
        QFETCH(bool, returnUser);
        QFETCH(QStringList, stack);
        // Shared with the wait: the navigator going with the stage resumes it
        // on a later turn of the event loop, after this function's frame is gone.
        const auto handedBackHeld = std::make_shared<std::optional<RosterUser>>();
        // A reference for reading in the test; the coroutine below holds its own share of the same
        // value.
        std::optional<RosterUser> &handedBack = *handedBackHeld;
        SignInStage stage;
        auto *below = new QWidget;
        below->setObjectName(QStringLiteral("below"));
        stage.navigator->replaceAll(below);
        // The lambda captures nothing and takes its arguments by value, so they live in the
        // coroutine's frame. Captures would belong to the temporary lambda, which is gone after
        // this statement while the wait goes on.
        [](QCoro::Task<std::optional<RosterUser>> running,
           std::shared_ptr<std::optional<RosterUser>> into) -> QCoro::Task<> {
            *into = co_await std::move(running);
        }(stage.navigator->push<RosterUser>(new LoginScreen(QStringLiteral("loc-center"), returnUser)),
                                                            handedBackHeld);
        tapOn(stage.top(QStringLiteral("deviceMenuButton")));
        QTRY_VERIFY(stage.top(QStringLiteral("menuAdmin")));
        tapOn(stage.top(QStringLiteral("menuAdmin")));
        adminSignIn(stage);
        QTRY_COMPARE(stage.stack(), stack);
        if (returnUser) {
            // The page closes first and the waiting coroutine may resume a little later, so the
            // value is waited for separately.
            QTRY_VERIFY(handedBack.has_value());
            QCOMPARE(handedBack->id, QStringLiteral("u-owner"));
        }
    }

    // A start's first screen, which finds its backdrop and its mark read
    // ahead, draws what a screen that makes them itself draws.
    void firstScreenMadeAhead()
    {
        // Builds a stage of its own on each call, so the two pictures share no page or window. The
        // flag is the one difference between the runs.
        const auto drawn = [](bool ahead) {
            SignInStage stage;
            // A fixed time keeps the clock and date in both pictures the same; otherwise a minute
            // passing between the runs would make them differ.
            stage.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(9, 5), Qt::LocalTime).toUTC());
            if (ahead)
                LoginScreen::prepareAhead(stage.window.size());
            LoginScreen *screen = openLogin(stage);
            // Dropped after the screen is built, so nothing made ahead remains for a later screen.
            LoginScreen::dropAhead();
            return screen->grab().toImage();
        };
        const QImage made = drawn(false);
        // Rules out an empty or wrongly sized picture, for which the comparison below would say
        // little.
        QCOMPARE(made.size(), QSize(1280, 800));
        // Compares the pictures pixel by pixel. The plain run comes first, so it cannot profit
        // from anything the other one prepared.
        QVERIFY(drawn(true) == made);
    }

    void clockAndLayout()
    {
        SignInStage stage;
        // Given as local time and converted, because the screen shows local time while the clock
        // is set in UTC.
        stage.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(9, 5, 30), Qt::LocalTime).toUTC());
        LoginScreen *screen = openLogin(stage);
        QCOMPARE(screen->clockText(), QStringLiteral("09:05"));
        QCOMPARE(screen->dateText(), QStringLiteral("Понедельник, 5 января"));
        // 31 seconds after 09:05:30 is 09:06:01, just past the minute. The text is compared
        // without waiting, so the advance itself must update the screen.
        stage.clock.advance(31'000);
        QCOMPARE(screen->clockText(), QStringLiteral("09:06"));
        // The notice follows the store's open shift while the screen is up.
        QVERIFY(screen->shiftNoticeShown());
        // Any open shift hides the notice and removing it brings the notice back, both without
        // opening the screen again.
        OfflineStore::instance().shift().set(Json{{"id", "shift-1"}});
        QVERIFY(!screen->shiftNoticeShown());
        OfflineStore::instance().shift().set(std::nullopt);
        QVERIFY(screen->shiftNoticeShown());

        // The limit lies between these two widths: 939 gives the narrow layout and 940 the wide
        // one. Resize events may arrive later, hence the waits.
        stage.window.resize(939, 800);
        QTRY_VERIFY(!screen->isWideLayout());
        stage.window.resize(940, 800);
        QTRY_VERIFY(screen->isWideLayout());
    }
};

VELK_TEST(PinLoginScreenTest)

#include "login_screen_test.moc"
