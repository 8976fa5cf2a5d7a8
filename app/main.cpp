#include "core/http.h"
#include "shell/app_update_checker.h"
#include "shell/device_services.h"
#include "shell/startup.h"

#include <QApplication>
#include <QLabel>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace {

// The guest display window's own program arrives with the displays; until
// then the second process shows only who it is.
int runCustomerDisplayApp(QApplication &app)
{
    QLabel window(QStringLiteral("Velk POS"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(1024, 600);
    window.show();
    return app.exec();
}

// Placeholder for the root window: where the client talks and which screen
// would come first.
std::unique_ptr<QLabel> g_window;

QCoro::Task<> startTill()
{
    AppUpdateChecker::Options updates;
    // A test machine's stand-in serves installers over plain http.
    updates.plainHttpHost = qEnvironmentVariable("VELK_UPDATE_TEST_HOST");
    // Preferences are on disk when each write returns; the offline store's
    // journal joins here when the store is wired in.
    updates.beforeExit = [] {};
    AppUpdateChecker::instance().setOptions(std::move(updates));

    // The offline store, the LAN hub, the fiscal relay and the pairing screen
    // join these hooks as they are built; until then a paired device starts
    // with its stored identity alone.
    DeviceServices::instance().setHooks({});

    startup::Hooks hooks;
    hooks.version = QStringLiteral(VELK_VERSION);
    hooks.build = QStringLiteral(VELK_BUILD);
    hooks.startUpdateChecker = [] { AppUpdateChecker::instance().start(); };
    const std::optional<QString> locationId =
        co_await startup::run(std::move(hooks), DeviceServices::instance());

    const bool pairing = startup::firstScreen(locationId) == startup::FirstScreen::Pairing;
    g_window = std::make_unique<QLabel>(QStringLiteral("Velk POS\n") + apiBase() + u'\n' +
                                        (pairing ? QStringLiteral("pairing") : QStringLiteral("PIN")));
    g_window->setWindowTitle(QStringLiteral("Velk POS"));
    g_window->setAlignment(Qt::AlignCenter);
    g_window->resize(1280, 800);
    g_window->show();
}

} // namespace

// The composition root: builds the whole-run services, wires the hooks and
// starts the UI.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velk"));
    QApplication::setApplicationName(QStringLiteral("Velk POS"));
    QApplication::setApplicationVersion(QStringLiteral(VELK_VERSION));

    if (startup::isCustomerDisplayWindow(QCoreApplication::arguments().mid(1)))
        return runCustomerDisplayApp(app);

    startTill();
    const int code = app.exec();
    g_window.reset();
    return code;
}
