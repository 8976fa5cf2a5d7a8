#include "await.h"
#include "installed_stores.h"
#include "sign_in_fixture.h"
#include "test_main.h"

#include "core/http/http.h"
#include "shell/app_update_checker.h"
#include "shell/device_services.h"
#include "shell/startup.h"
#include "shell/ui/login_screen.h"
#include "shell/ui/shell_screens.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorosignal.h>

using namespace velk;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;

using standin::Json;
using standin::StandIn;

namespace {
const QString kManifest = QStringLiteral("/downloads/windows/latest.json");
}

// Whether a PIN screen's first frame shows the shift notice; says when that
// frame is painted.
class FirstFrame : public QObject
{
    Q_OBJECT
public:
    explicit FirstFrame(LoginScreen *screen)
        : QObject(screen)
    {
        screen->installEventFilter(this);
    }

    std::optional<bool> notice;

Q_SIGNALS:
    void painted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !notice) {
            notice = static_cast<LoginScreen *>(watched)->shiftNoticeShown();
            Q_EMIT painted();
        }
        return false;
    }
};

class StartupTest : public QObject
{
    Q_OBJECT

private:
    // The two regions, each a stand-in of its own, so that where the client
    // talks shows in their logs.
    StandIn m_uz;
    StandIn m_intl;

private slots:
    void initTestCase()
    {
        QVERIFY(m_uz.listen());
        QVERIFY(m_intl.listen());
    }

    void cleanupTestCase()
    {
        qunsetenv("VELK_BASE_UZ");
        qunsetenv("VELK_BASE_INTL");
    }

    void init()
    {
        m_uz.reset();
        m_intl.reset();
        // Set each time: a sign-in stage points them at its own stand-in
        // and removes them when it goes.
        qputenv("VELK_BASE_UZ", m_uz.baseUrl().toUtf8());
        qputenv("VELK_BASE_INTL", m_intl.baseUrl().toUtf8());
    }

    void displayWindowArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");

        QTest::newRow("the three") << QStringList{"multi_window", "7", "velk.customer_display"} << true;
        QTest::newRow("more after the three")
            << QStringList{"multi_window", "7", "velk.customer_display", "{}"} << true;
        QTest::newRow("window id alone") << QStringList{"multi_window", "7"} << false;
        QTest::newRow("no arguments") << QStringList{} << false;
        QTest::newRow("another window kind") << QStringList{"multi_window", "7", "velk.kitchen"} << false;
        QTest::newRow("display name second")
            << QStringList{"multi_window", "velk.customer_display", "7"} << false;
        QTest::newRow("first is not multi_window")
            << QStringList{"window", "7", "velk.customer_display"} << false;
        QTest::newRow("letter case counts")
            << QStringList{"MULTI_WINDOW", "7", "velk.customer_display"} << false;
    }

    void displayWindowArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QCOMPARE(startup::isCustomerDisplayWindow(arguments), display);
    }

    // The whole start-up over stored preferences, with the update check as
    // the first request that shows which region the client talks to.
    void startUpChoosesTheRegion_data()
    {
        QTest::addColumn<QString>("country"); // the system's, "-" = none
        QTest::addColumn<bool>("paired");     // a location id is stored
        QTest::addColumn<QString>("stored");  // velk.region.base: "uz", "intl", "blank" or "-" (none)
        QTest::addColumn<bool>("uzRegion");   // the UZ base is chosen, else the international one

        QTest::newRow("never paired, UZ") << "UZ" << false << "-" << true;
        QTest::newRow("never paired, uz") << "uz" << false << "-" << true;
        QTest::newRow("never paired, Uz") << "Uz" << false << "-" << true;
        QTest::newRow("never paired, DE") << "DE" << false << "-" << false;
        QTest::newRow("never paired, no country") << "-" << false << "-" << false;
        QTest::newRow("never paired, UZB is not UZ") << "UZB" << false << "-" << false;
        QTest::newRow("paired, DE") << "DE" << true << "-" << true;
        QTest::newRow("paired, no country") << "-" << true << "-" << true;
        QTest::newRow("stored intl wins over UZ") << "UZ" << false << "intl" << false;
        QTest::newRow("stored uz wins over DE") << "DE" << false << "uz" << true;
        QTest::newRow("stored intl wins over pairing") << "UZ" << true << "intl" << false;
        QTest::newRow("a blank stored base is none") << "DE" << false << "blank" << false;
    }

    void startUpChoosesTheRegion()
    {
        QFETCH(QString, country);
        QFETCH(bool, paired);
        QFETCH(QString, stored);
        QFETCH(bool, uzRegion);

        InstalledStores stores;
        if (stored == u"uz")
            stores.prefs().setString(pairingkeys::regionBase, m_uz.baseUrl());
        else if (stored == u"intl")
            stores.prefs().setString(pairingkeys::regionBase, m_intl.baseUrl());
        else if (stored == u"blank")
            stores.prefs().setString(pairingkeys::regionBase, QStringLiteral(" "));
        if (paired) {
            stores.prefs().setString(pairingkeys::locationId, QStringLiteral("loc-1"));
            stores.prefs().setString(pairingkeys::deviceId, QStringLiteral("dev-1"));
        }

        QStringList started;
        DeviceServiceHooks serviceHooks;
        serviceHooks.startLanHub = [&started](QString location) -> QCoro::Task<> {
            started << QStringLiteral("hub ") + location;
            co_return;
        };
        DeviceServices services(serviceHooks);

        AppUpdateChecker::Options options;
        options.plainHttpHost = QStringLiteral("127.0.0.1");
        AppUpdateChecker checker(options);
        bool displayStarted = false;
        startup::Hooks hooks;
        hooks.version = QStringLiteral("1.4.0");
        hooks.build = QStringLiteral("57");
        hooks.deviceCountry = [country] { return country == u"-" ? QString() : country; };
        hooks.startUpdateChecker = [&checker] { checker.start(); };
        hooks.startCustomerDisplay = [&displayStarted] { displayStarted = true; };
        std::optional<std::optional<QString>> shownFor;
        QStringList startedWhenShown;
        hooks.showFirstScreen = [&shownFor, &startedWhenShown,
                                 &started](std::optional<QString> locationId) -> QCoro::Task<> {
            shownFor = locationId;
            startedWhenShown = started;
            co_return;
        };

        const std::optional<QString> location = velktest::await(startup::run(hooks, services));

        StandIn &chosen = uzRegion ? m_uz : m_intl;
        StandIn &other = uzRegion ? m_intl : m_uz;
        QCOMPARE(velkHttp().identity().base(), chosen.baseUrl());
        QCOMPARE(appVersion(), std::optional(QStringLiteral("1.4.0+57")));
        QTRY_COMPARE(chosen.count("GET", kManifest), 1);
        QTRY_VERIFY(!checker.checking());
        QCOMPARE(other.count("GET", kManifest), 0);
        // The update check reads its own version from what start-up set.
        QCOMPARE(checker.installedVersion(), std::optional(QStringLiteral("1.4.0")));
        QVERIFY(displayStarted);

        // The first screen shows before the device services start (its
        // location's check waits for them), and is the pairing screen
        // exactly when no location is stored; the services run for a paired
        // device only.
        QVERIFY(shownFor.has_value());
        QCOMPARE(*shownFor, location);
        QVERIFY(startedWhenShown.isEmpty());
        if (paired) {
            QCOMPARE(location, std::optional(QStringLiteral("loc-1")));
            QCOMPARE(started, QStringList{QStringLiteral("hub loc-1")});
            QCOMPARE(velkHttp().identity().deviceId(), std::optional(QStringLiteral("dev-1")));
            QCOMPARE(services.fiscalRelayLocation(), std::optional(QStringLiteral("loc-1")));
            QCOMPARE(startup::firstScreen(location), startup::FirstScreen::Login);
        } else {
            QCOMPARE(location, std::nullopt);
            QVERIFY(started.isEmpty());
            QCOMPARE(velkHttp().identity().deviceId(), std::nullopt);
            QCOMPARE(services.fiscalRelayLocation(), std::nullopt);
            QCOMPARE(startup::firstScreen(location), startup::FirstScreen::Pairing);
        }
    }

    void firstScreen_data()
    {
        QTest::addColumn<QString>("location"); // "-" = none
        QTest::addColumn<bool>("pairing");

        QTest::newRow("none stored") << "-" << true;
        QTest::newRow("empty text") << "" << true;
        QTest::newRow("a location") << "loc-1" << false;
    }

    void firstScreen()
    {
        QFETCH(QString, location);
        QFETCH(bool, pairing);
        const std::optional<QString> stored =
            location == u"-" ? std::nullopt : std::optional<QString>(location);
        QCOMPARE(startup::firstScreen(stored) == startup::FirstScreen::Pairing, pairing);
    }

    // The PIN screen start-up shows for a paired device, made as the client
    // makes it. Its shift notice waits for the device services to read the
    // location's shift back: a "shift not open" in the first frame over an
    // open shift would go again a moment later and move the keypad up.
    void firstScreenWaitsForTheShift_data()
    {
        QTest::addColumn<bool>("shiftOpen"); // in the store once it is read back

        QTest::newRow("shift open") << true;
        QTest::newRow("shift closed") << false;
    }

    void firstScreenWaitsForTheShift()
    {
        QFETCH(bool, shiftOpen);

        SignInStage stage(QStringLiteral("loc-1"));
        CashShift &shift = OfflineStore::instance().shift();
        shift.set(std::nullopt);
        const auto closeShift = qScopeGuard([&shift] { shift.set(std::nullopt); });

        // The store's read-back holds until the test lets it through.
        QTimer readBack;
        readBack.setSingleShot(true);
        DeviceServiceHooks serviceHooks;
        serviceHooks.startOfflineStore = [&readBack, &shift, shiftOpen](QString) -> QCoro::Task<> {
            co_await qCoro(&readBack, &QTimer::timeout);
            if (shiftOpen)
                shift.set(Json{{"id", "shift-1"}});
        };
        DeviceServices::instance().setHooks(serviceHooks);

        QPointer<LoginScreen> screen;
        QPointer<FirstFrame> firstFrame;
        startup::Hooks hooks;
        hooks.version = QStringLiteral("1.4.0");
        hooks.build = QStringLiteral("57");
        hooks.readRegionBase = [&stage]() -> QCoro::Task<std::optional<QString>> {
            co_return stage.service.baseUrl();
        };
        hooks.readLocationId = []() -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("loc-1");
        };
        hooks.deviceCountry = [] { return QStringLiteral("UZ"); };
        // As the client's: the screen is shown and the start goes on once
        // it is drawn.
        hooks.showFirstScreen = [&stage, &screen,
                                 &firstFrame](std::optional<QString> locationId) -> QCoro::Task<> {
            QWidget *first = makeLoginScreen(*locationId);
            screen = qobject_cast<LoginScreen *>(first);
            if (!screen)
                co_return;
            firstFrame = new FirstFrame(screen);
            stage.navigator->replaceAll(first);
            co_await qCoro(firstFrame.get(), &FirstFrame::painted);
        };

        QCoro::Task<std::optional<QString>> run = startup::run(hooks, DeviceServices::instance());
        QTRY_VERIFY(firstFrame && firstFrame->notice.has_value());
        QVERIFY(screen);
        QCOMPARE(*firstFrame->notice, false);
        QVERIFY(!screen->shiftNoticeShown()); // the shift is still being read back

        readBack.start(0);
        QCOMPARE(velktest::await(std::move(run)), std::optional(QStringLiteral("loc-1")));
        QVERIFY(screen);
        QCOMPARE(screen->shiftNoticeShown(), !shiftOpen);
    }
};

VELK_TEST(StartupTest)

#include "startup_test.moc"
