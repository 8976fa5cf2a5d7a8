/*
 * Drives the pairing screen with simulated keys and clicks while two local services play the two
 * regions. Each test starts with neither region knowing a code and adds those it needs, then types
 * one and waits, because pairing runs asynchronously. The outcome is read from the top of the
 * navigator, the stored preferences, the HTTP base and the requests the services logged. Device
 * services are replaced by a hook that notes the location, except in the menu test, which wires
 * real ones through global pointers. The hook, the seams and the HTTP identity are global, so they
 * have to be put back after use.
 */
#include "sync_fixture.h"
#include "test_main.h"

#include "core/http/region.h"
#include "core/menu/menu.h"
#include "core/service/sign_in_requests.h"
#include "i18n/current_language.h"
#include "i18n/l.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "shell/device_services.h"
#include "sync/device_pairing.h"
#include "sync/offline_store.h"
#include "sync/ui/pairing_screen.h"
#include "sync/ui/sync_screen_seams.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;
using namespace velk::kit;

using standin::StandIn;

namespace {

// Emptied in init(), so a test sees only its own starts; an exact comparison with a one-element
// list also catches a second start.
QStringList g_started; // locations the device services were started for

QCoro::Task<> recordStart(QString locationId)
{
    g_started.append(locationId);
    co_return;
}

// The device services as the application wires them, with a store of the
// test's own.
OfflineStore *g_store = nullptr;
// Like g_store, it points to an object on the stack of firstSyncKeepsTheMenu and is null outside
// that test.
DeviceServices *g_services = nullptr;

// Finishes as soon as begin() returns, without awaiting the store, so the test has to poll for the
// result of the first sync.
QCoro::Task<> beginStore(QString locationId)
{
    g_store->begin(std::move(locationId));
    co_return;
}

// Dereferences g_services, so the pointer must be set before this is installed as the hook.
QCoro::Task<> startServices(QString locationId)
{
    co_await g_services->start(std::move(locationId));
}

// After pairing, the PIN sign-in is a label naming the location.
class PairingSeams : public SyncScreenSeams
{
public:
    QWidget *loginScreen(const QString &locationId) override
    {
        auto *page = new QLabel(locationId);
        // shownLogin() recognises the page by this name, which tells it apart from other labels on
        // the navigator.
        page->setObjectName(QStringLiteral("login"));
        return page;
    }
    QCoro::Task<> registerOrganisation(QWidget *) override { co_return; }
    void openPrinterSettings(QWidget *) override {}
};

// Lives as long as the program, so the pointer handed to setSyncScreenSeams() stays valid until
// cleanupTestCase() takes it back.
PairingSeams g_seams;

} // namespace

// The pairing screen against two regions of the service: what the user types,
// what is sent, what is stored and where the device goes next.
class PairingScreenTest : public QObject
{
    Q_OBJECT

private:
    // The region asked first, as init() makes it the current base. Both services keep listening
    // for the whole run, because their addresses are put into the environment just once.
    StandIn m_uz;
    StandIn m_intl;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<Navigator> m_nav;
    // Made anew in init() and shown by m_nav. A test must not use it once another screen has taken
    // its place.
    PairingScreen *m_screen = nullptr;

    const QString m_pairPath = QStringLiteral("/api/pos/pair");

    // Makes a region accept a code. The code has to be given as it is sent, trimmed and in upper
    // case, or the service will not find it.
    void pairingCode(StandIn &service, const QString &code, const QString &locationId)
    {
        service.state()["pairingCodes"][code.toStdString()] = locationId.toStdString();
    }

    // Returns while the request may still be running, so callers wait for the outcome with the
    // QTRY macros.
    void typeAndConnect(const QString &code)
    {
        QTest::keyClicks(m_screen->codeField(), code);
        QTest::mouseClick(m_screen->connectButton(), Qt::LeftButton);
    }

    // Gives an empty text while another kind of screen, or a label of another name, is on top, so
    // it can be polled until the sign-in appears.
    QString shownLogin() const
    {
        auto *login = qobject_cast<QLabel *>(m_nav->top());
        return login && login->objectName() == u"login" ? login->text() : QString();
    }

private slots:
    void initTestCase()
    {
        // If a service cannot listen, initTestCase() fails here and Qt Test runs none of the test
        // functions.
        QVERIFY(m_uz.listen());
        QVERIFY(m_intl.listen());
        qputenv("VELK_BASE_UZ", m_uz.baseUrl().toUtf8());
        qputenv("VELK_BASE_INTL", m_intl.baseUrl().toUtf8());
        setPairingStartHook(recordStart);
        setSyncScreenSeams(&g_seams);
    }

    void cleanupTestCase()
    {
        setPairingStartHook({});
        setSyncScreenSeams(nullptr);
        qunsetenv("VELK_BASE_UZ");
        qunsetenv("VELK_BASE_INTL");
    }

    // Runs before each data row as well as each plain test, so a row never sees the screen of the
    // one before.
    void init()
    {
        m_uz.reset();
        m_intl.reset();
        // With no codes left, a pairing succeeds only for what a test adds; "WRONG1" is thereby
        // unknown to both regions.
        m_uz.state()["pairingCodes"] = Json::object();
        m_intl.state()["pairingCodes"] = Json::object();
        g_started.clear();
        m_device = std::make_unique<Device>(false);
        Clock::setInstance(nullptr); // pairing waits on real time-outs here
        // A pairing with the other region moves this global base, so it is set back to the first
        // region each time.
        velkHttp().identity().setBase(m_uz.baseUrl());
        // The expected errors and titles are Russian; this also restores the language if
        // languageChange() stopped halfway.
        CurrentLanguage::instance().setCode(QStringLiteral("ru"));
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(800, 600);
        m_screen = new PairingScreen;
        m_nav->push(m_screen);
        m_nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_nav.get()));
    }

    void cleanup()
    {
        // The navigator and its screens go before the device whose preferences they use.
        m_nav.reset();
        m_device.reset();
        // Undoes the "no answer" row, the one case that takes this service down.
        m_uz.setDown(false);
    }

    void submitting_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("uzKnows");   // the location the UZ region pairs the code to
        QTest::addColumn<QString>("intlKnows"); // the same for the international region
        QTest::addColumn<bool>("uzDown");
        QTest::addColumn<QString>("sentCode"); // none: nothing was sent
        QTest::addColumn<QString>("pairedTo"); // none: still on this screen
        QTest::addColumn<bool>("intlBase");    // the program now talks to the other region
        QTest::addColumn<QString>("error");

        QTest::newRow("first region pairs") << "ab12cd"
                                            << "loc-center"
                                            << "" << false << "AB12CD"
                                            << "loc-center" << false << "";
        QTest::newRow("code sent trimmed") << "  k9k9k9 "
                                           << "loc-center"
                                           << "" << false << "K9K9K9"
                                           << "loc-center" << false << "";
        // The first region must still have logged one request with this code: it is asked,
        // refuses, and only then does the other region pair the device.
        QTest::newRow("other region pairs") << "PARK01"
                                            << ""
                                            << "loc-park" << false << "PARK01"
                                            << "loc-park" << true << "";
        QTest::newRow("both refuse") << "WRONG1"
                                     << ""
                                     << "" << false << "WRONG1"
                                     << "" << false
                                     << "Код не найден или уже использован"; // the service's own text
        QTest::newRow("empty") << ""
                               << ""
                               << "" << false << ""
                               << "" << false << "Введите код";
        // Trimming leaves nothing to send, so the error is that of an empty field, yet the three
        // spaces stay in the field.
        QTest::newRow("spaces only") << "   "
                                     << ""
                                     << "" << false << ""
                                     << "" << false << "Введите код";
        QTest::newRow("no answer") << "AB12CD"
                                   << ""
                                   << "" << true << ""
                                   << "" << false
                                   << "Нет связи с сервером. Проверьте интернет и попробуйте ещё раз";
    }

    void submitting()
    {
        QFETCH(QString, typed);
        QFETCH(QString, uzKnows);
        QFETCH(QString, intlKnows);
        QFETCH(bool, uzDown);
        QFETCH(QString, sentCode);
        QFETCH(QString, pairedTo);
        QFETCH(bool, intlBase);
        QFETCH(QString, error);

        const QString code = typed.trimmed().toUpper();
        if (!uzKnows.isEmpty())
            pairingCode(m_uz, code, uzKnows);
        if (!intlKnows.isEmpty())
            pairingCode(m_intl, code, intlKnows);
        m_uz.setDown(uzDown);

        typeAndConnect(typed);
        if (!pairedTo.isEmpty()) {
            // The login page is the signal that pairing is over. The checks after it do not wait,
            // so storing and starting must be done by the time it shows.
            QTRY_COMPARE(shownLogin(), pairedTo);
            QCOMPARE(Prefs::instance().string(QStringLiteral("velk.device.locationId")),
                     std::optional(pairedTo));
            QVERIFY(Prefs::instance()
                        .string(QStringLiteral("velk.device.id"))
                        .value_or(QString())
                        .startsWith(u"dev-"));
            QCOMPARE(g_started, QStringList{pairedTo});
            // The sign-in has replaced the pairing screen rather than being stacked on it.
            QCOMPARE(m_nav->depth(), 1);
        } else {
            // The screen is busy as soon as a request is started, so this cannot pass before the
            // attempt has begun; with nothing to send it passes at once.
            QTRY_VERIFY(!m_screen->isBusy());
            QCOMPARE(m_screen->errorText(), error);
            QVERIFY(m_screen->connectButton()->isEnabled());
            QCOMPARE(m_screen->codeField()->text(), typed.toUpper()); // kept for correction
            QVERIFY(!Prefs::instance().string(QStringLiteral("velk.device.locationId")));
            QVERIFY(g_started.isEmpty());
        }

        const QString base = intlBase ? m_intl.baseUrl() : m_uz.baseUrl();
        QCOMPARE(velkHttp().identity().base(), base);
        if (!pairedTo.isEmpty())
            QCOMPARE(Prefs::instance().string(QStringLiteral("velk.region.base")), std::optional(base));

        const auto sent = m_uz.logFor("POST", m_pairPath);
        if (sentCode.isEmpty() || uzDown) {
            QVERIFY(sent.isEmpty());
        } else {
            // Exactly one request: a refusal by this region must not be repeated here.
            QCOMPARE(sent.size(), 1);
            const Json body = Json::parse(sent.first().body.toStdString());
            QCOMPARE(json::req<QString>(body, "code"), sentCode);
            QCOMPARE(json::req<QString>(body, "platform"), u"windows"_qs);
        }
    }

    // Lower case typed or pasted shows in upper case at once, caret at the end.
    void upperCaseAsTyped_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed") << false << "ab1c"
                               << "AB1C";
        QTest::newRow("pasted") << true << "x7yz9q"
                                << "X7YZ9Q";
        QTest::newRow("already upper") << false << "QWE"
                                       << "QWE";
    }

    void upperCaseAsTyped()
    {
        QFETCH(bool, paste);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QLineEdit *field = m_screen->codeField();
        // insert() puts the whole text in as one change, as a paste does, while keyClicks()
        // changes the field once per character.
        if (paste)
            field->insert(text);
        else
            QTest::keyClicks(field, text);
        QCOMPARE(field->text(), shown);
        QCOMPARE(field->cursorPosition(), int(shown.size()));
    }

    // While a pairing runs, Enter and the button send nothing more.
    void busySendsOnce()
    {
        pairingCode(m_uz, u"SLOW01"_qs, u"loc-center"_qs);
        // The 400 ms delay keeps the first request open while the second Enter and the click below
        // are delivered.
        m_uz.script("POST", m_pairPath,
                    {.status = 200,
                     .body = R"({"ok":true,"locationId":"loc-center","locationName":"A",)"
                             R"("orgName":"B","deviceId":"dev-1"})",
                     .delayMs = 400});
        QTest::keyClicks(m_screen->codeField(), u"slow01"_qs);
        QTest::keyClick(m_screen->codeField(), Qt::Key_Return);
        QVERIFY(m_screen->isBusy());
        QVERIFY(!m_screen->connectButton()->isEnabled());
        // Enter in the field is tried separately, since a disabled button alone would not stop it.
        QTest::keyClick(m_screen->codeField(), Qt::Key_Return);
        QTest::mouseClick(m_screen->connectButton(), Qt::LeftButton);
        QTRY_COMPARE(shownLogin(), u"loc-center"_qs);
        QCOMPARE(m_uz.count("POST", m_pairPath), 1);
    }

    // The screen left while the request runs: nothing is stored or opened.
    void leftWhileBusy()
    {
        pairingCode(m_uz, u"GONE01"_qs, u"loc-center"_qs);
        m_uz.script("POST", m_pairPath,
                    {.status = 200,
                     .body = R"({"ok":true,"locationId":"loc-center","locationName":"A",)"
                             R"("orgName":"B","deviceId":"dev-1"})",
                     .delayMs = 300});
        typeAndConnect(u"GONE01"_qs);
        QVERIFY(m_screen->isBusy());
        auto *other = new QLabel(u"other"_qs);
        m_nav->replaceAll(other);
        QTRY_COMPARE(m_uz.count("POST", m_pairPath), 1);
        // Twice the 300 ms delay of the answer, so a late reply has had time to arrive and do harm
        // before the checks.
        QTest::qWait(600);
        QCOMPARE(m_nav->top(), other);
        QVERIFY(!Prefs::instance().string(QStringLiteral("velk.device.locationId")));
        QVERIFY(g_started.isEmpty());
    }

    // A device just paired starts its services, and their first sync keeps
    // the location's menu on the device (with its ETag) at once, while the
    // PIN screen shows: no later sync or start is needed for it.
    void firstSyncKeepsTheMenu()
    {
        pairingCode(m_uz, u"MENU01"_qs, u"loc-center"_qs);
        OfflineStore store;
        DeviceServices services({.readDeviceId = DevicePairing::readDeviceId,
                                 .readToken = DevicePairing::readToken,
                                 .refreshDeviceToken = SignInRequests::refreshDeviceToken,
                                 .startOfflineStore = beginStore});
        // Both pointers are set before the hook that reaches them is installed.
        g_store = &store;
        g_services = &services;
        setPairingStartHook(startServices);
        // Runs on an early return from a failed check too. Declared after the store and services,
        // it is destroyed before them, so the hook and pointers are withdrawn while both still
        // exist.
        const auto restore = qScopeGuard([&store] {
            setPairingStartHook(recordStart);
            store.clear();
            // The identity is shared by the whole program and would otherwise carry this device's
            // id into the next test.
            velkHttp().identity().setDeviceId(std::nullopt);
            g_store = nullptr;
            g_services = nullptr;
        });

        typeAndConnect(u"MENU01"_qs);
        QTRY_COMPARE(shownLogin(), u"loc-center"_qs);
        // The sync goes on after the login page shows, so the menu gets up to 30 seconds instead
        // of the default wait of the macro.
        QTRY_VERIFY_WITH_TIMEOUT(m_device->storedMenu(u"loc-center"_qs).has_value(), 30'000);
        const auto menus = m_uz.logFor("GET", QStringLiteral("/api/pos/loc-center/menu"));
        QCOMPARE(menus.size(), 1);
        QVERIFY(menus.first().queryValue(QStringLiteral("deviceId")).startsWith(u"dev-"));
        QVERIFY(!menus.first().header("Authorization").isEmpty());
        // The menu may be stored before the sync has ended; the store's own state is read only
        // after that.
        QTRY_VERIFY(!store.isSyncing());
        QVERIFY(store.menu());
        QCOMPARE(store.menu()->currency, u"UZS"_qs);
        QVERIFY(Prefs::instance().string(QStringLiteral("velk.offline.loc-center.menuEtag")).has_value());
        QVERIFY(store.online());
    }

    // The texts follow the language at once; the typed code stays.
    void languageChange()
    {
        QTest::keyClicks(m_screen->codeField(), u"AB"_qs);
        auto *title = m_screen->findChild<QLabel *>(QStringLiteral("pairingTitle"));
        QCOMPARE(title->text(), u"Подключение устройства"_qs);
        CurrentLanguage::instance().setCode(QStringLiteral("en"));
        // The same label object is checked again, so the open screen must change its texts in
        // place.
        QCOMPARE(title->text(), u"Connect a device"_qs);
        QCOMPARE(m_screen->connectButton()->text(), u"Connect"_qs);
        QCOMPARE(m_screen->codeField()->text(), u"AB"_qs);
        CurrentLanguage::instance().setCode(QStringLiteral("ru"));
    }

    void siteOfBase_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("site");
        QTest::newRow("api host") << "https://api.velk.uz"
                                  << "velk.uz";
        QTest::newRow("other host") << "https://velkpos.com/"
                                    << "velkpos.com";
        QTest::newRow("loopback") << "http://127.0.0.1:8765"
                                  << "127.0.0.1";
    }

    void siteOfBase()
    {
        QFETCH(QString, base);
        QFETCH(QString, site);
        QCOMPARE(PairingScreen::siteOf(base), site);
    }
};

// The class with Q_OBJECT is declared in a source file, so the generated .moc has to be included
// after it for its slots to be found.
VELK_TEST(PairingScreenTest)

#include "pairing_screen_test.moc"
