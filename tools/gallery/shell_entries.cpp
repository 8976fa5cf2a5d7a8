#include "gallery.h"

#include "app/app_shell_screens.h"

#include "core/http/http.h"
#include "core/locale_controller.h"
#include "core/tap_sound.h"
#include "core/workplace_prefs.h"
#include "i18n/app_update_l.h"
#include "i18n/l.h"
#include "kit/language_switcher.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/theme.h"
#include "platform/prefs.h"
#include "shell/app_update_checker.h"
#include "shell/device_services.h"
#include "shell/ui/app_update_screen.h"
#include "shell/ui/device_unlink_host.h"
#include "shell/ui/shell_screens.h"
#include "shell/ui/support_modal.h"
#include "shell/ui/velk_native_app.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::kit;

namespace {

using standin::Json;

// Runs the event loop until `done` holds (or 5 s pass).
void settle(const std::function<bool()> &done)
{
    // `done` is tested first, so a condition that already holds returns without handling any
    // event. Running out of time is not reported: callers simply go on with the state they have.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A stand-in whose manifest offers `version`, and a checker that has read
// it. Both live as long as the window.
AppUpdateChecker *checkerAfterCheck(QWidget *owner, const QString &version)
{
    auto *service = new standin::StandIn({}, owner);
    service->listen();
    // The offer has to be in the state before check() asks for it.
    service->state()["appUpdate"] = Json{{"version", version.toStdString()}};
    velkHttp().identity().setBase(service->baseUrl());
    // The running version that the entries' offers are measured against: 1.5.0 is newer, 1.0.0 is
    // older, and 1.4.0 differs only in the build part.
    setAppVersion(QStringLiteral("1.4.0+12"));
    AppUpdateChecker::Options options;
    options.plainHttpHost = QStringLiteral("127.0.0.1");
    auto *checker = new AppUpdateChecker(options, owner);
    checker->check();
    // Relies on checking() being true once check() returns; otherwise the wait would end at once.
    settle([checker] { return !checker->checking(); });
    return checker;
}

// The page checks by itself after its first frame: let that check start and
// end.
void pageChecked(AppUpdateChecker *checker)
{
    // Two waits are needed because checking() is also false before the page's check has started,
    // and the second wait alone would return immediately. The first lets a little over 100 ms of
    // events pass so that the check can begin.
    QElapsedTimer timer;
    timer.start();
    settle([&timer] { return timer.elapsed() > 100; });
    settle([checker] { return !checker->checking(); });
}

// Needs a checker that already holds an offer. It returns when the download has ended, and the
// failure stays in the checker for whichever screen reads it, whether that screen is built before
// or after this call.
void failDownload(AppUpdateChecker *checker)
{
    // The stand-in holds no installer for the offer: the download fails.
    checker->downloadAndInstall();
    settle([checker] { return !checker->downloading(); });
}

// The run's screens, with the sample page where a device not paired starts.
class SampleFirstScreen : public AppShellScreens
{
public:
    QWidget *pairing() override { return gallery::samplePage(); }
};

// The root window filling the stage's window, over the sample page.
VelkNativeApp *rootWindow(gallery::Stage &stage, AppUpdateChecker *checker, bool required)
{
    // Owned by the window, and raised before the root window is built, so the window starts out
    // with the flag set.
    auto *flag = new UpdateRequired;
    flag->setParent(stage.window);
    if (required)
        flag->raise();
    // Static because setShellScreens() is given its address, which has to stay valid after this
    // function returns.
    static SampleFirstScreen screens;
    setShellScreens(&screens);
    // The window loads its language on show: from a throwaway store that
    // holds the stage's.
    static QTemporaryDir dir;
    // Declared after the directory on purpose: statics are destroyed in reverse order, so the
    // store goes before the folder that holds its file is removed.
    static Prefs prefs(dir.filePath(QStringLiteral("root.sqlite")));
    // The store is created once and shared by later calls, so the language is written on each
    // call, before the controller that reads the store is made.
    prefs.setString(QStringLiteral("velk.locale"), stage.language);
    RootServices services;
    services.locale = new LocaleController(&prefs, stage.window);
    services.workplace = new WorkplacePrefs(&prefs, stage.window);
    services.tapSound = new TapSound(&prefs, stage.window);
    services.updates = checker;
    services.updateRequired = flag;
    auto *root = new VelkNativeApp(std::nullopt, services, stage.window);
    // The navigator is hidden to leave the window to the root, which is added to the same window's
    // layout.
    stage.navigator->hide();
    stage.window->layout()->addWidget(root);
    root->show();
    return root;
}

class OfficeSample : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        // Paints the full area itself; the bars are child widgets and are drawn on top. fromRgba()
        // keeps the colour's alpha, which QColor's constructor from a QRgb would ignore.
        QPainter(this).fillRect(rect(), QColor::fromRgba(palette::officePage));
    }
};

// A page framed by both bars, with each kind of footer button.
QWidget *barsPage(bool light, LocaleController *locale = nullptr)
{
    // `light` has to reach the page's theme, both bars and each button, as each takes it
    // separately. `locale` stays null where the switcher is only looked at; the menu entry passes
    // a real controller.
    auto *page = new OfficeSample;
    if (light)
        applyTheme(page, officeLightTheme(themeOf(page)));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(officeAppBar(l().orders, {.actions = {new LanguageSwitcher(locale)}, .light = light}));
    // The stretch takes up the free height and, with margins and spacing at zero, keeps the bars
    // at the top and bottom edges.
    column->addStretch(1);
    const auto tap = [] {};
    // The buttons cover the variants between them: plain, selected with a badge of 12, with a
    // colour of its own, and, for print, without a tap handler.
    QList<QWidget *> leading{
        new BarButton(QChar(0xe8b6), l().search, {.onTap = tap, .light = light}),
        new BarButton(QChar(0xe152), l().held, {.onTap = tap, .badge = 12, .light = light, .selected = true}),
    };
    QList<QWidget *> trailing{
        new BarButton(QChar(0xe872), l().deleteLine,
                      {.onTap = tap, .light = light, .colour = QColor(0xFFFF453A)}),
        new BarButton(QChar(0xe8ad), l().print, {.light = light}),
        new BarButton(QChar(0xe161), l().save, {.onTap = tap, .light = light, .colour = QColor(0xFF0A84FF)}),
    };
    column->addWidget(officeFooterBar(tap, {.leading = leading, .trailing = trailing, .light = light}));
    return page;
}

} // namespace

// An offer newer than the running version together with the raised flag. The checker is an
// argument, so its check is over before the window is built.
VELK_GALLERY_ENTRY("root-window", "both-strips", [](gallery::Stage &stage) {
    rootWindow(stage, checkerAfterCheck(stage.window, QStringLiteral("1.5.0")), true);
});

VELK_GALLERY_ENTRY("root-window", "offer", [](gallery::Stage &stage) {
    rootWindow(stage, checkerAfterCheck(stage.window, QStringLiteral("1.5.0")), false);
});

// The download fails before the root window exists, so the window finds the failure already there
// when it is built.
VELK_GALLERY_ENTRY("root-window", "download-failed", [](gallery::Stage &stage) {
    AppUpdateChecker *checker = checkerAfterCheck(stage.window, QStringLiteral("1.5.0"));
    failDownload(checker);
    rootWindow(stage, checker, false);
});

// The offer of 1.0.0 is older than the running 1.4.0, which leaves the raised flag as the one
// reason for a strip.
VELK_GALLERY_ENTRY("root-window", "required", [](gallery::Stage &stage) {
    rootWindow(stage, checkerAfterCheck(stage.window, QStringLiteral("1.0.0")), true);
});

VELK_GALLERY_ENTRY("office-bars", "till",
                   [](gallery::Stage &stage) { stage.navigator->push(barsPage(false)); });

VELK_GALLERY_ENTRY("office-bars", "light",
                   [](gallery::Stage &stage) { stage.navigator->push(barsPage(true)); });

VELK_GALLERY_ENTRY("language-switcher", "menu", [](gallery::Stage &stage) {
    // A controller of its own, over a throwaway store, speaking the stage's
    // language.
    static QTemporaryDir dir;
    static Prefs prefs(dir.filePath(QStringLiteral("prefs.sqlite")));
    auto *locale = new LocaleController(&prefs, stage.window);
    // Set on the controller directly, so the static store's content from an earlier run does not
    // matter.
    locale->setLocale(stage.language);
    QWidget *page = barsPage(true, locale);
    stage.navigator->push(page);
    // Handles the events the push has queued before the menu opens. The lookup below relies on
    // barsPage() putting a LanguageSwitcher in the app bar.
    QCoreApplication::processEvents();
    page->findChild<LanguageSwitcher *>()->openMenu();
});

VELK_GALLERY_ENTRY("support-modal", "till", [](gallery::Stage &stage) { showSupportModal(stage.navigator); });

VELK_GALLERY_ENTRY("support-modal", "light", [](gallery::Stage &stage) {
    stage.navigator->push(barsPage(true));
    showSupportModal(stage.navigator, true);
});

VELK_GALLERY_ENTRY("update-page", "available", [](gallery::Stage &stage) {
    AppUpdateChecker *checker = checkerAfterCheck(stage.window, QStringLiteral("1.5.0"));
    stage.navigator->push(new AppUpdateScreen(checker));
    pageChecked(checker);
});

// Here the page comes first: its own check is allowed to finish, and only then does the download
// fail, with the page already showing the offer.
VELK_GALLERY_ENTRY("update-page", "download-failed", [](gallery::Stage &stage) {
    AppUpdateChecker *checker = checkerAfterCheck(stage.window, QStringLiteral("1.5.0"));
    stage.navigator->push(new AppUpdateScreen(checker));
    pageChecked(checker);
    failDownload(checker);
});

// Offers 1.4.0 to a running 1.4.0+12, so there is nothing newer to install.
VELK_GALLERY_ENTRY("update-page", "up-to-date", [](gallery::Stage &stage) {
    AppUpdateChecker *checker = checkerAfterCheck(stage.window, QStringLiteral("1.4.0"));
    stage.navigator->push(new AppUpdateScreen(checker));
    pageChecked(checker);
});

VELK_GALLERY_ENTRY("update-page", "check-failed", [](gallery::Stage &stage) {
    AppUpdateChecker *checker = checkerAfterCheck(stage.window, QStringLiteral("1.5.0"));
    // Moved after the checker's first check, since checkerAfterCheck() sets the base itself and
    // would overwrite it. The page's own check then goes to a loopback port where normally nothing
    // listens, and fails.
    velkHttp().identity().setBase(QStringLiteral("http://127.0.0.1:1"));
    stage.navigator->push(new AppUpdateScreen(checker));
    pageChecked(checker);
});

VELK_GALLERY_ENTRY("unlink-modal", "default",
                   [](gallery::Stage &stage) { showDeviceUnlinkedModal(stage.navigator); });
