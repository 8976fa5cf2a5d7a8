/*
 * Runs the root window with its update strips, its unlink modal and its language direction against
 * a device and a service that each test row gets fresh. init builds the services and the hooks,
 * open builds the window over them, and cleanup takes everything down in dependency order. Update
 * offers travel from the service's state through the checker to the strips; an unlink travels from
 * the store to a modal and on to the device services. The hooks write each step to m_forgetSteps,
 * which lets the tests check order as well as outcome.
 */
#include "shell_ui_fixture.h"
#include "test_main.h"

#include "await.h"
#include "core/locale_controller.h"
#include "core/tap_sound.h"
#include "core/workplace_prefs.h"
#include "i18n/current_language.h"
#include "i18n/l.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "shell/app_update_checker.h"
#include "shell/device_services.h"
#include "shell/ui/app_update_host.h"
#include "shell/ui/device_unlink_host.h"
#include "shell/ui/shell_screens.h"
#include "shell/ui/velk_native_app.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;
using namespace velk::kit;

using standin::Json;

namespace {

const QString kLocation = QStringLiteral("L1");

} // namespace

// The root window with its strips and its unlink watch, over a device and a
// stand-in service of the test's own.
class RootWindowTest : public QObject
{
    Q_OBJECT

private:
    // These objects point to one another with plain pointers, and the device's preferences
    // underlie several of them. init creates the device first and cleanup releases it last.
    std::unique_ptr<TestDevice> m_device;
    std::unique_ptr<LocaleController> m_locale;
    std::unique_ptr<WorkplacePrefs> m_workplace;
    std::unique_ptr<TapSound> m_sound;
    std::unique_ptr<AppUpdateChecker> m_checker;
    std::unique_ptr<UpdateRequired> m_required;
    std::unique_ptr<OfflineStore> m_store;
    std::unique_ptr<DeviceServices> m_services;
    std::unique_ptr<VelkNativeApp> m_window;
    std::unique_ptr<NamedShellScreens> m_screens;
    // A log of hook calls in the order they ran, cleared for each row.
    QStringList m_forgetSteps;

    // Creates the window over the services of this row. m_window owns it and the returned pointer
    // is borrowed; null means the window never came on screen. An absent location stands for a
    // device that isn't paired.
    VelkNativeApp *open(std::optional<QString> locationId)
    {
        RootServices services;
        services.locale = m_locale.get();
        services.workplace = m_workplace.get();
        services.tapSound = m_sound.get();
        services.updates = m_checker.get();
        services.updateRequired = m_required.get();
        services.store = m_store.get();
        services.devices = m_services.get();
        m_window = std::make_unique<VelkNativeApp>(locationId, services);
        m_window->resize(1024, 700);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return m_window.get();
    }

    // Needs an open window, since it reads through m_window.
    AppUpdateHost *host() const { return m_window->updateHost(); }

    // Puts a version into the service's answer and waits for a complete check. The checker knows
    // the offer when this returns, so tests can look at the strip straight away.
    void offer(const QString &version)
    {
        m_device->service.state()["appUpdate"] = Json{{"version", version.toStdString()}};
        velktest::await(m_checker->check());
    }

private slots:
    void init()
    {
        m_device = std::make_unique<TestDevice>();
        m_locale = std::make_unique<LocaleController>(&m_device->prefs());
        m_workplace = std::make_unique<WorkplacePrefs>(&m_device->prefs());
        m_sound = std::make_unique<TapSound>(&m_device->prefs());
        AppUpdateChecker::Options options;
        options.plainHttpHost = QStringLiteral("127.0.0.1");
        // Does nothing, so a checker that asks for the program to end can't take the test process
        // with it.
        options.endProgram = [] {};
        m_checker = std::make_unique<AppUpdateChecker>(options);
        m_required = std::make_unique<UpdateRequired>();
        m_store = std::make_unique<OfflineStore>();
        m_forgetSteps.clear();
        DeviceServiceHooks hooks;
        // The hooks look up m_store when they are called, not now. The services that hold them
        // must therefore go before the store does.
        hooks.startOfflineStore = [this](QString id) { return m_store->start(id); };
        // Notes the step before clearing, so its place in the log is the moment the forgetting
        // reached the store.
        hooks.clearOfflineStore = [this]() -> QCoro::Task<> {
            m_forgetSteps << QStringLiteral("store");
            m_store->clear();
            co_return;
        };
        // Starting a relay returns the function that stops it. The log gets "relay L1" at the
        // start and "relay stopped" when that function runs.
        hooks.startFiscalRelay = [this](QString id, FiscalRelaySettings) {
            m_forgetSteps << QStringLiteral("relay ") + id;
            return std::function<void()>([this] { m_forgetSteps << QStringLiteral("relay stopped"); });
        };
        hooks.showPairingScreen = [this] {
            m_forgetSteps << QStringLiteral("pairing");
            // Without an open window there is no navigator to show the screen in; the step is
            // still logged.
            if (Navigator *navigator = navigatorKey())
                navigator->replaceAll(makePairingScreen());
        };
        m_services = std::make_unique<DeviceServices>(hooks);
        m_screens = std::make_unique<NamedShellScreens>();
    }

    void cleanup()
    {
        // The window goes first because it points to nearly everything else. The services follow
        // before the store their hooks use, and the device last because others hold its
        // preferences.
        m_window.reset();
        m_services.reset();
        m_store.reset();
        m_checker.reset();
        m_required.reset();
        m_screens.reset();
        m_sound.reset();
        m_workplace.reset();
        m_locale.reset();
        m_device.reset();
        // Language and direction belong to the process, and the language test changes them; left
        // alone, they would turn the windows of later tests.
        CurrentLanguage::instance().setCode(QStringLiteral("ru"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void firstScreen_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("first");
        // The column holds a plain string, so an empty one stands for no location and is turned
        // into an absent value when the window is opened.
        QTest::newRow("not paired") << QString() << QStringLiteral("pairing");
        QTest::newRow("paired") << kLocation << QStringLiteral("login L1");
    }
    void firstScreen()
    {
        QFETCH(QString, location);
        QFETCH(QString, first);
        VelkNativeApp *window = open(location.isEmpty() ? std::nullopt : std::optional(location));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Velk POS"));
        // The pairing hook finds its navigator through navigatorKey(), so it has to be the one in
        // this window.
        QCOMPARE(window->navigator(), navigatorKey());
        QCOMPARE(window->navigator()->depth(), 1);
        QCOMPARE(window->navigator()->top()->objectName(), first);
        QVERIFY(!host()->requiredStrip()->isVisible());
        QVERIFY(!host()->offerStrip()->isVisible());
    }

    // A strip coming or going keeps the pages, their place and their state.
    void stripsComeAndGo()
    {
        QVERIFY(open(std::nullopt));
        auto *page = new QLineEdit;
        page->setObjectName(QStringLiteral("typed"));
        m_window->navigator()->push(page);
        // A hidden widget can't take the keyboard focus, so the page must be on screen before
        // setFocus.
        QVERIFY(settle([page] { return page->isVisible(); }));
        page->setText(QStringLiteral("half typed"));
        page->setFocus();
        // A guarded pointer: if a strip's arrival rebuilt the pages, it would turn null and the
        // comparison at the end would fail.
        const QPointer<QWidget> before = m_window->navigator()->top();

        m_required->raise();
        QVERIFY(host()->requiredStrip()->isVisible());
        offer(QStringLiteral("1.5.0"));
        QVERIFY(host()->offerStrip()->isVisible());
        QVERIFY(host()->offerText()->toolTip().contains(u"1.5.0"));
        // The red strip comes first.
        QVERIFY(host()->requiredStrip()->y() < host()->offerStrip()->y());
        QVERIFY(!host()->failureText()->isVisible());

        // Closing dismisses the offer in the checker, not just in the strip, so 1.6.0 below stays
        // hidden too. The required strip has no part in this and remains.
        QTest::mouseClick(host()->closeButton(), Qt::LeftButton);
        QVERIFY(m_checker->dismissed());
        QVERIFY(!host()->offerStrip()->isVisible());
        QVERIFY(host()->requiredStrip()->isVisible());

        // A later periodic check that succeeds leaves both as they are.
        offer(QStringLiteral("1.6.0"));
        QVERIFY(!host()->offerStrip()->isVisible());
        QVERIFY(host()->requiredStrip()->isVisible());

        QCOMPARE(m_window->navigator()->depth(), 2);
        // The same object, text and focus show that the page was moved, not built again.
        QCOMPARE(m_window->navigator()->top(), before.data());
        QCOMPARE(page->text(), QStringLiteral("half typed"));
        QVERIFY(page->hasFocus());
    }

    // A window that started with nothing to show grows its strip by itself
    // once one is due, above the pages and pushing them down.
    void stripShowsWhenFirstDue_data()
    {
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("strip");
        QTest::newRow("too old") << true << QStringLiteral("updateRequiredStrip");
        QTest::newRow("offered") << false << QStringLiteral("updateOfferStrip");
    }
    void stripShowsWhenFirstDue()
    {
        QFETCH(bool, required);
        QFETCH(QString, strip);
        QVERIFY(open(std::nullopt));
        QWidget *pages = m_window->navigator();
        // Sets the starting point: with no strip the pages begin at the window's top edge. It
        // retries because the layout may settle after the window is shown.
        QTRY_COMPARE(pages->mapTo(m_window.get(), QPoint()).y(), 0);
        if (required)
            m_required->raise();
        else
            offer(QStringLiteral("1.5.0"));
        // Looked up by object name, as the two rows concern different strips; a hidden widget
        // would be found as well, so visibility is checked separately.
        auto *shown = m_window->findChild<QWidget *>(strip);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        // With a single strip due, the pages start exactly where it ends: a strip 44 high moves
        // them from 0 to 44.
        QTRY_COMPARE(pages->mapTo(m_window.get(), QPoint()).y(), shown->height());
        QVERIFY(shown->height() >= 44);
        QCOMPARE(shown->width(), m_window->width());
    }

    void downloadShowsItsState()
    {
        QVERIFY(open(std::nullopt));
        // The installer answers late, then not at all: the download fails.
        m_device->service.script("GET", QStringLiteral("/downloads/windows/VelkPOSSetup-1.5.0.exe"),
                                 {.status = 404, .delayMs = 300});
        offer(QStringLiteral("1.5.0"));
        QCOMPARE(host()->downloadButton()->text(), l().updateDownload);
        // The answer was scripted before the click and comes 300 ms late, which leaves time to
        // check the busy state: other text, button disabled, no way to close the strip.
        QTest::mouseClick(host()->downloadButton(), Qt::LeftButton);
        QVERIFY(m_checker->downloading());
        QCOMPARE(host()->downloadButton()->text(), l().updateDownloading);
        QVERIFY(!host()->downloadButton()->isEnabled());
        QVERIFY(!host()->closeButton()->isVisible());

        QVERIFY(settle([this] { return !m_checker->downloading(); }));
        // After a failure the offer stays, and both buttons return, so the user can try again or
        // dismiss it.
        QVERIFY(host()->failureText()->isVisible());
        QCOMPARE(host()->failureText()->text(), l().updateDownloadFailed);
        QVERIFY(host()->downloadButton()->isEnabled());
        QVERIFY(host()->closeButton()->isVisible());
        QVERIFY(host()->offerStrip()->isVisible());
    }

    // The flag raised twice shows one modal; its button forgets the device,
    // keeping the region base and the location's outbox.
    void unlinkForgetsTheDevice()
    {
        Prefs &prefs = m_device->prefs();
        // The values written here fall into two groups. The region base and the outbox must
        // survive the unlink; location, device id, token and shift must be gone afterwards.
        prefs.setString(QStringLiteral("velk.region.base"), m_device->service.baseUrl());
        prefs.setString(QStringLiteral("velk.device.locationId"), kLocation);
        prefs.setString(QStringLiteral("velk.device.id"), QStringLiteral("D1"));
        prefs.set(QStringLiteral("velk.offline.L1.outbox"), Json::array({Json{{"clientUuid", "u1"}}}));
        prefs.set(QStringLiteral("velk.offline.L1.shift"), Json{{"id", "S1"}});
        velktest::await(m_device->secrets().write(QStringLiteral("velk.device.token"), QStringLiteral("T1")));
        // Start reads what was just written, so it has to come after the writes. It loads the
        // token into the HTTP identity, puts the store at L1 and starts the relay.
        velktest::await(m_services->start(kLocation));
        QCOMPARE(velkHttp().identity().token(), std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(m_store->locationId(), std::optional<QString>(kLocation));

        QVERIFY(open(kLocation));
        Navigator *navigator = m_window->navigator();
        m_store->markDeviceUnlinked();
        m_store->markDeviceUnlinked();
        QVERIFY(settle([navigator] { return navigator->depth() == 2; }));
        // Depth 2 is reached with the first modal. The extra wait gives a second one time to
        // appear, so that the next check would catch it.
        QTest::qWait(50);
        QCOMPARE(navigator->depth(), 2);
        auto *modal = qobject_cast<ModalRoute *>(navigator->top());
        QVERIFY(modal);
        QCOMPARE(modal->findChild<QLabel *>(QStringLiteral("modalTitle"))->text(), l().deviceUnlinkedTitle);
        // Showing the modal forgets nothing; the log still holds just the relay's start until the
        // button is pressed.
        QCOMPARE(m_forgetSteps, QStringList{QStringLiteral("relay L1")});

        auto *connect = modal->findChild<KitButton *>(QStringLiteral("unlinkConnect"));
        QVERIFY(connect);
        QCOMPARE(connect->text(), l().deviceUnlinkedButton);
        QVERIFY(connect->height() >= 52);
        QTest::mouseClick(connect, Qt::LeftButton);

        QVERIFY(settle([this] { return m_forgetSteps.contains(u"pairing"); }));
        // The order matters: the local data is cleared, then the relay stops, and the pairing
        // screen comes last, once nothing of the old location is running.
        QCOMPARE(m_forgetSteps, (QStringList{QStringLiteral("relay L1"), QStringLiteral("store"),
                                             QStringLiteral("relay stopped"), QStringLiteral("pairing")}));
        // The pairing screen replaced the login screen and the modal together, so one route is
        // left out of two.
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->top()->objectName(), QStringLiteral("pairing"));
        QVERIFY(!m_store->deviceUnlinked());
        QVERIFY(!m_services->fiscalRelayLocation());
        // The identity in memory is checked apart from the saved values below, since either could
        // outlast the other.
        QCOMPARE(velkHttp().identity().deviceId(), std::nullopt);
        QCOMPARE(velkHttp().identity().token(), std::nullopt);
        QCOMPARE(prefs.string(QStringLiteral("velk.device.locationId")), std::nullopt);
        QCOMPARE(prefs.string(QStringLiteral("velk.device.id")), std::nullopt);
        QCOMPARE(velktest::await(m_device->secrets().read(QStringLiteral("velk.device.token"))),
                 std::nullopt);
        QCOMPARE(prefs.string(QStringLiteral("velk.region.base")),
                 std::optional<QString>(m_device->service.baseUrl()));
        QVERIFY(!prefs.contains(QStringLiteral("velk.offline.L1.shift")));
        // The queue outlives the unlink, in the location's outbox store.
        {
            // A second store reads the queue back from storage, which shows that the entry was
            // kept there and not just in the memory of the first store.
            OfflineStore after;
            velktest::await(after.start(kLocation));
            QCOMPARE(after.outbox().entries().size(), 1);
            QVERIFY(after.outbox().entries().first()["clientUuid"] == "u1");
            after.clear();
        }

        // A new pairing starts exactly one relay, for the new location.
        m_services->maybeStartFiscalRelay(QStringLiteral("L2"));
        QCOMPARE(m_forgetSteps.count(QStringLiteral("relay L2")), 1);
        QCOMPARE(m_services->fiscalRelayLocation(), std::optional<QString>(QStringLiteral("L2")));
    }

    // Closing the modal by its cross forgets the device all the same.
    void unlinkModalClosedAnotherWay()
    {
        QVERIFY(open(kLocation));
        Navigator *navigator = m_window->navigator();
        m_store->markDeviceUnlinked();
        QVERIFY(settle([navigator] { return navigator->depth() == 2; }));
        auto *close = navigator->top()->findChild<QAbstractButton *>(QStringLiteral("modalClose"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        // Waits for the last step of the forgetting. The services weren't started in this test and
        // no relay ran, so the log isn't compared in full.
        QVERIFY(settle([this] { return m_forgetSteps.contains(u"pairing"); }));
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->top()->objectName(), QStringLiteral("pairing"));
    }

    void languageTurnsTheWindow()
    {
        QVERIFY(open(std::nullopt));
        m_locale->setLocale(QStringLiteral("ar"));
        QCOMPARE(m_window->layoutDirection(), Qt::RightToLeft);
        // The page that is already open must turn along with its window, without being pushed
        // again.
        QCOMPARE(m_window->navigator()->top()->layoutDirection(), Qt::RightToLeft);
        // Going back to a left-to-right language shows that the direction is set on each change,
        // not just switched over once.
        m_locale->setLocale(QStringLiteral("en"));
        QCOMPARE(m_window->layoutDirection(), Qt::LeftToRight);
    }
};

VELK_TEST(RootWindowTest)

#include "root_window_test.moc"
