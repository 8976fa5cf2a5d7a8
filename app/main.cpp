#include "first_paint_log.h"
#include "first_paint_wait.h"
#include "session_bus_warmup.h"

#include "app/composition.h"

#include "core/http/http.h"
#include "core/service/sign_in_requests.h"
#include "displays/customer_display.h"
#include "displays/ui/customer_display_window.h"
#include "floor/course_tickets_seam.h"
#include "kit/focus_log.h"
#include "kit/fonts.h"
#include "kit/lazy_sound_player.h"
#include "kit/navigator.h"
#include "kit/new_sound_player.h"
#include "kit/office/page_lock.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "kitchen/station_tickets.h"
#include "platform/ending_pool.h"
#include "platform/prefs.h"
#include "platform/session_bus_probe.h"
#include "platform/window_channel_client.h"
#include "platform/window_facility.h"
#include "printing/fiscal_relay_service.h"
#include "shell/app_update_checker.h"
#include "shell/device_services.h"
#include "shell/startup.h"
#include "shell/ui/login_screen.h"
#include "shell/ui/shell_screens.h"
#include "shell/ui/velk_native_app.h"
#include "sync/device_pairing.h"
#include "sync/lan_hub.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"
#include "sync/store_pin_cache.h"
#include "till/session/customer_display_seam.h"
#include "till/session/kitchen_tickets_seam.h"

#include <QApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#ifdef VELK_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <thread>
#endif

using namespace velk;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::kit;

namespace {

// Which screen the root window shows and when each is first drawn, in the
// screen log; the toasts say themselves.
void logScreens(Navigator *navigator)
{
    QObject::connect(navigator, &Navigator::routesChanged, navigator, [navigator] {
        if (QWidget *top = navigator->top()) {
            qCInfo(lcScreen).noquote()
                << "screen:"
                << QString::fromLatin1(top->metaObject()->className()).section(QStringLiteral("::"), -1)
                << top->objectName();
            FirstPaintLog::watch(top);
        }
    });
}

// The guests' display window's own process: its window and the channels to
// the till that started it, nothing else (no service client, no store, no
// sign-in). It ends when the window closes or its till goes.
int runCustomerDisplayApp(QApplication &app)
{
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    installVelkTheme(app);
    // A picture for the guests: left to right in every language.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    platform::WindowChannelClient channels(arguments.value(1));
    QObject::connect(&channels, &platform::WindowChannelClient::ownerGone, &app, &QCoreApplication::quit);
    displays::CustomerDisplayWindow window(&channels);
    window.start();
    return app.exec();
}

std::unique_ptr<VelkNativeApp> g_window;
// The guests' display and the windows it opens; they go before the
// application does, and the display's window with them.
std::unique_ptr<platform::WindowFacility> g_windows;
std::unique_ptr<displays::CustomerDisplay> g_customerDisplay;

void makeCustomerDisplay()
{
    g_windows = std::make_unique<platform::WindowFacility>();
    g_customerDisplay = std::make_unique<displays::CustomerDisplay>(
        *g_windows, [] { return OfflineStore::instance().menu(); });
    QObject::connect(&OfflineStore::instance(), &OfflineStore::changed, g_customerDisplay.get(),
                     &displays::CustomerDisplay::menuChanged);
    till::setCustomerDisplay(g_customerDisplay.get());
    setCustomerDisplayService(g_customerDisplay.get());
}

QCoro::Task<> clearOfflineStore()
{
    OfflineStore::instance().clear();
    co_return;
}

// The PIN screen shows while the cached menu is still being read; the
// screens after it wait for the menu (OfflineStore::menuReady).
QCoro::Task<> startOfflineStore(QString locationId)
{
    OfflineStore::instance().begin(std::move(locationId));
    co_return;
}

QCoro::Task<> startLanHub(QString locationId)
{
    co_await deviceLanHub().start(std::move(locationId));
}

// The one fiscal relay of the process. Stopped, it lets a tick under way run
// to its end (the job in the bridge's hands still gets its report) and goes
// once that tick is over.
std::function<void()> startFiscalRelay(QString locationId, FiscalRelaySettings settings)
{
    auto *relay = new FiscalRelayService(std::move(locationId), settings.pollIntervalMs, settings.bridge);
    relay->start();
    return [guard = QPointer<FiscalRelayService>(relay)] {
        if (!guard)
            return;
        guard->stop();
        if (guard->isBusy())
            QObject::connect(guard, &FiscalRelayService::tickFinished, guard, &QObject::deleteLater);
        else
            guard->deleteLater();
    };
}

void wireDeviceServices()
{
    DeviceServiceHooks hooks;
    hooks.readDeviceId = DevicePairing::readDeviceId;
    hooks.readToken = DevicePairing::readToken;
    hooks.refreshDeviceToken = SignInRequests::refreshDeviceToken;
    hooks.startOfflineStore = startOfflineStore;
    hooks.clearOfflineStore = clearOfflineStore;
    hooks.clearPairing = DevicePairing::clear;
    hooks.startFiscalRelay = startFiscalRelay;
    hooks.startLanHub = startLanHub;
    hooks.showPairingScreen = [] {
        if (Navigator *navigator = navigatorKey())
            navigator->replaceAll(makePairingScreen());
    };
    DeviceServices::instance().setHooks(std::move(hooks));
    DeviceServices::instance().setFiscalRelaySettings(
        FiscalRelaySettings::fromArguments(QCoreApplication::arguments().mid(1)));
}

// The window shows before the device services start, and they start once
// its first screen is drawn: reaching the credential store for the device's
// token can hold the UI thread (a session bus started on demand), and the PIN
// screen waits for the token only once someone has typed.
QCoro::Task<> showFirstScreen(std::optional<QString> locationId)
{
    const QSize windowSize(1280, 800);
    // The PIN screen fills the window: what it draws first is made on workers
    // while the window is built.
    if (locationId)
        LoginScreen::prepareAhead(windowSize);
    g_window = std::make_unique<VelkNativeApp>(locationId);
    g_window->resize(windowSize);
    QWidget *first = nullptr;
    if (Navigator *root = navigatorKey()) {
        logScreens(root);
        FocusLog::install();
        Q_EMIT root->routesChanged();
        first = root->top();
    }
    g_window->show();
    co_await FirstPaintWait::until(first, std::chrono::seconds(1));
    LoginScreen::dropAhead();
}

QCoro::Task<> startTill()
{
    AppUpdateChecker::Options updates;
    // A test machine's stand-in serves installers over plain http.
    updates.plainHttpHost = qEnvironmentVariable("VELK_UPDATE_TEST_HOST");
    // The outbox store is on disk when each enqueue returns (a delivery not
    // yet written down is sent again at the next start, and the service knows
    // it); the cached copies that wait are written by the store's shutdown,
    // which the end of the event loop runs after this.
    updates.beforeExit = [] {};
    AppUpdateChecker::instance().setOptions(std::move(updates));

    wireDeviceServices();
    installComposition();
    // Dishes sent from the till or a fired course print at their stations.
    static kitchen::StationTickets stationTickets(OfflineStore::instance());
    till::setKitchenTickets(&stationTickets);
    floor::setCourseTickets(&stationTickets);
    // The office bars' lock opens the PIN screen, which sits above the kit,
    // and shows while the store has a location.
    setPageLock(lockPage);
    setPageLockStatus(&OfflineStoreStatus::of(OfflineStore::instance()));
    // The interface's clicks, error and success sounds; the audio stack
    // loads at the first of them, not at start.
    static LazySoundPlayer tapSoundPlayer([] { return newSoundPlayer(); });
    connectTapSound(&tapSoundPlayer);
    // Staff sign in without a connection with PINs this device saw confirmed.
    static StorePinCache pinCache(OfflineStore::instance());
    PinSignInCache::install(&pinCache);

    startup::Hooks hooks;
    hooks.version = QStringLiteral(VELK_VERSION);
    hooks.build = QStringLiteral(VELK_BUILD);
    hooks.readRegionBase = DevicePairing::readRegionBase;
    hooks.readLocationId = DevicePairing::readLocationId;
    hooks.showFirstScreen = showFirstScreen;
    hooks.startUpdateChecker = [] { AppUpdateChecker::instance().start(); };
    makeCustomerDisplay();
    hooks.startCustomerDisplay = [] { g_customerDisplay->start(); };
    co_await startup::run(std::move(hooks), DeviceServices::instance());
}

} // namespace

// The composition root: builds the whole-run services, wires the hooks and
// starts the UI.
int main(int argc, char **argv)
{
    // Before any thread: it may set the environment.
    platform::SessionBusProbe::markIfUnreachable();
#ifdef VELK_HAS_FONTCONFIG
    // The system's font configuration (its files and caches) is read while
    // the application object connects to the display; the first text drawn
    // would read it on the UI thread. Both threads end up with the one
    // configuration fontconfig keeps for the process.
    std::thread fontConfiguration([] { FcInit(); });
#endif
    // Named before the application object: the preferences' file is found
    // by them.
    QApplication::setOrganizationName(QStringLiteral("Velk"));
    QApplication::setApplicationName(QStringLiteral("Velk POS"));
    QApplication::setApplicationVersion(QStringLiteral(VELK_VERSION));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool customerDisplay = startup::isCustomerDisplayWindow(arguments);
    // The first thing the start reads is the device's pairing: its database
    // opens while the application object connects to the display.
    if (!customerDisplay)
        platform::Prefs::openAhead(platform::Prefs::defaultPath());
    QApplication app(argc, argv);
    // Workers still busy when the program ends finish before the
    // application object takes fonts, style and the shared pool down.
    platform::EndingPool::endWithApplication();
    SessionBusWarmup::start();
#ifdef VELK_HAS_FONTCONFIG
    fontConfiguration.join();
#endif
    if (customerDisplay)
        return runCustomerDisplayApp(app);

    // The toolkit's own texts in one fixed locale; every text of the program
    // comes from its own tables.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    installVelkTheme(app);
    // Read while the store opens and the first screen is built.
    preloadFonts();

    // Everything that talks to the network stops before the loop is left.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { OfflineStore::instance().shutdown(); });
    startTill();
    const int code = app.exec();
    g_window.reset();
    till::setCustomerDisplay(nullptr);
    setCustomerDisplayService(nullptr);
    g_customerDisplay.reset();
    g_windows.reset();
    return code;
}
