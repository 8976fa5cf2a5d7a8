// Gallery entries of the sign-in screens: the PIN screen (idle, typing, each
// refusal, the device menu, the lock screen, the reconnect offer), the
// administrator dialog in both modes and the login cover page. They talk to a
// stand-in service of their own.
#include "core/service/service_client.h"
#include "gallery.h"

#include "core/http/http.h"
#include "i18n/l.h"
#include "kit/navigator.h"
#include "platform/clock.h"
#include "shell/ui/auth_dialog.h"
#include "shell/ui/login_cover_screen.h"
#include "shell/ui/login_screen.h"
#include "standin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

using namespace velk;
using namespace velk::core;
using namespace velk::shell;

namespace {

// The scripted verify-pin paths below spell out the same id, so it has to change in step with
// them.
const QString kLocation = QStringLiteral("loc-center");

standin::StandIn &service()
{
    static standin::StandIn *running = [] {
        auto *s = new standin::StandIn;
        s->listen();
        return s;
    }();
    return *running;
}

void connectToService()
{
    qputenv("VELK_BASE_UZ", service().baseUrl().toUtf8());
    qputenv("VELK_BASE_INTL", service().baseUrl().toUtf8());
    velkHttp().identity().setBase(service().baseUrl());
    velkHttp().identity().setToken(service().issueToken(kLocation));
}

// Scripts a refusal, so call it before the last digit is tapped. `error` must not be null; when
// empty, the field is left out: 401 with "" answers {"ok": false}, while 403 with "no-access" adds
// that code as "error".
void answerPins(int status, const char *error)
{
    standin::Json body{{"ok", false}};
    if (*error)
        body["error"] = error;
    standin::Script answer;
    answer.status = status;
    answer.body = QByteArray::fromStdString(body.dump());
    service().script("POST", QStringLiteral("/api/pos/loc-center/verify-pin"), answer);
}

// A fixed morning so every render shows the same clock.
LoginScreen *pinScreen(gallery::Stage &stage, bool returnUser = false)
{
    connectToService();
    // Built in local time, then converted: the instant depends on the time zone, the local reading
    // is 09:05 everywhere.
    stage.clock->setNow(QDateTime(QDate(2026, 1, 5), QTime(9, 5), Qt::LocalTime).toUTC());
    auto *screen = new LoginScreen(kLocation, returnUser);
    if (returnUser)
        stage.navigator->push(screen);
    else
        stage.navigator->replaceAll(screen);
    gallery::waitUntil([screen] { return screen->coverSettled(); });
    return screen;
}

// `pin` must hold digits only, as digitValue() gives -1 for other characters. There is no submit
// call: the taps themselves start the check, and the wait is for that check to end.
void typeAndWait(LoginScreen *screen, const QString &pin)
{
    for (QChar digit : pin)
        screen->tap(digit.digitValue());
    gallery::waitUntil([screen] { return !screen->entry().busy(); });
}

VELK_GALLERY_ENTRY("pin-screen", "idle", [](gallery::Stage &stage) { pinScreen(stage); });

VELK_GALLERY_ENTRY("pin-screen", "typing", [](gallery::Stage &stage) {
    LoginScreen *screen = pinScreen(stage);
    screen->tap(2);
    screen->tap(7);
});

VELK_GALLERY_ENTRY("pin-screen", "checking", [](gallery::Stage &stage) {
    LoginScreen *screen = pinScreen(stage);
    standin::Script hang;
    // The answer never comes, which keeps the check running. typeAndWait() would not fit here,
    // since it waits for the check to end.
    hang.hang = true;
    service().script("POST", QStringLiteral("/api/pos/loc-center/verify-pin"), hang);
    for (int digit : {5, 5, 5, 5})
        screen->tap(digit);
});

// One row makes one entry. Status 0 is no HTTP status but means the service is down; an empty code
// leaves "error" out of the answer.
struct Refusal
{
    const char *state;
    int status;
    const char *code;
};
constexpr Refusal kRefusals[] = {{"error-wrong-pin", 401, ""},
                                 {"error-no-access", 403, "no-access"},
                                 {"error-org-deleted", 403, "org-deleted"},
                                 {"error-too-many-attempts", 429, "too-many-attempts"},
                                 {"error-offline-unknown", 0, ""}};

// The value itself carries nothing; initialising it runs the loop that registers the entries.
const int kRefusalEntries = [] {
    for (const Refusal &refusal : kRefusals) {
        // The row is captured by value because the entry runs after this loop; its copied pointers
        // refer to string literals, which stay valid.
        gallery::registerEntry("pin-screen", refusal.state, [refusal](gallery::Stage &stage) {
            LoginScreen *screen = pinScreen(stage);
            if (refusal.status == 0)
                service().setDown(true);
            else
                answerPins(refusal.status, refusal.code);
            typeAndWait(screen, QStringLiteral("9090"));
        });
    }
    return 0;
}();

VELK_GALLERY_ENTRY("pin-screen", "device-menu", [](gallery::Stage &stage) {
    LoginScreen *screen = pinScreen(stage);
    screen->openDeviceMenu();
});

VELK_GALLERY_ENTRY("pin-screen", "reconnect", [](gallery::Stage &stage) {
    LoginScreen *screen = pinScreen(stage);
    // The status matches the no-access and org-deleted refusals; the code alone leads to the
    // reconnect offer.
    answerPins(403, "device-unlinked");
    typeAndWait(screen, QStringLiteral("1234"));
});

// The lock screen over a page, as a lock action opens it.
VELK_GALLERY_ENTRY("pin-screen", "return-user", [](gallery::Stage &stage) {
    LoginScreen *screen = pinScreen(stage, true);
    screen->tap(1);
});

VELK_GALLERY_ENTRY("pin-screen", "narrow", [](gallery::Stage &stage) {
    // Resized first, so the screen is laid out at this width from the start.
    stage.window->resize(800, 1100);
    pinScreen(stage);
});

// ---- administrator dialog ----------------------------------------------------

AuthDialog *openAuth(gallery::Stage &stage, AuthMode mode, const QString &title)
{
    connectToService();
    AuthDialog::Settings settings{.mode = mode};
    if (mode == AuthMode::Login)
        settings.api = ServiceClient(kLocation);
    AuthDialog::open(stage.navigator, settings, title);
    // Lets pending events run so the dialog is in place before the lookup, which finds it by type
    // under the top page.
    QCoreApplication::processEvents();
    return stage.navigator->top()->findChild<AuthDialog *>();
}

QLineEdit *field(AuthDialog *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
}

VELK_GALLERY_ENTRY("admin-dialog", "login",
                   [](gallery::Stage &stage) { openAuth(stage, AuthMode::Login, QStringLiteral("Velk")); });

VELK_GALLERY_ENTRY("admin-dialog", "login-error", [](gallery::Stage &stage) {
    AuthDialog *dialog = openAuth(stage, AuthMode::Login, QStringLiteral("Velk"));
    field(dialog, "identifierField")->setText(QStringLiteral("owner@velk.demo"));
    field(dialog, "passwordField")->setText(QStringLiteral("wrong-one"));
    dialog->submit();
    gallery::waitUntil([dialog] { return !dialog->busy(); });
});

VELK_GALLERY_ENTRY("admin-dialog", "register", [](gallery::Stage &stage) {
    AuthDialog *dialog = openAuth(stage, AuthMode::Register, l().registrationTitle);
    field(dialog, "venueField")->setText(QStringLiteral("Кофейня «Зерно»"));
    field(dialog, "ownerField")->setText(QStringLiteral("Нодира"));
    field(dialog, "emailField")->setText(QStringLiteral("nodira@zerno"));
    field(dialog, "passwordField")->setText(QStringLiteral("123456"));
    dialog->submit();
});

VELK_GALLERY_ENTRY("admin-dialog", "code-step", [](gallery::Stage &stage) {
    AuthDialog *dialog = openAuth(stage, AuthMode::Register, l().registrationTitle);
    field(dialog, "venueField")->setText(QStringLiteral("Кофейня «Зерно»"));
    field(dialog, "ownerField")->setText(QStringLiteral("Нодира"));
    field(dialog, "emailField")->setText(QStringLiteral("nodira@zerno.uz"));
    field(dialog, "passwordField")->setText(QStringLiteral("123456"));
    dialog->submit();
    // The code field belongs to the second step, so filling it and submitting again must wait
    // until the first submit has led to a sent code.
    gallery::waitUntil([dialog] { return dialog->codeSent(); });
    field(dialog, "codeField")->setText(QStringLiteral("48213"));
    dialog->submit();
});

// ---- login cover ---------------------------------------------------------------

RosterUser manager()
{
    RosterUser user;
    user.id = QStringLiteral("u-owner");
    user.name = QStringLiteral("Азиза Каримова");
    user.role = QStringLiteral("owner");
    user.permissions = {QStringLiteral("settings.manage")};
    return user;
}

VELK_GALLERY_ENTRY("login-cover", "default", [](gallery::Stage &stage) {
    connectToService();
    stage.navigator->replaceAll(new LoginCoverScreen(ServiceClient(kLocation), manager()));
    // The condition never holds, so this is a plain pause up to the limit of 600, giving the cover
    // time to load.
    gallery::waitUntil([] { return false; }, 600);
});

// A location whose own cover is the service's picture.
class CustomCover : public LoginCoverSource
{
public:
    std::optional<QString> customCover() const override
    {
        return service().baseUrl() + QStringLiteral("/login-cover-default.jpg");
    }
    // co_return makes this a coroutine that finishes at once; there is nothing to fetch.
    QCoro::Task<> sync() override { co_return; }
};

VELK_GALLERY_ENTRY("login-cover", "custom", [](gallery::Stage &stage) {
    connectToService();
    LoginCoverScreen::setSource(std::make_shared<CustomCover>());
    stage.navigator->replaceAll(new LoginCoverScreen(ServiceClient(kLocation), manager()));
    gallery::waitUntil([] { return false; }, 600);
});

VELK_GALLERY_ENTRY("login-cover", "no-permission", [](gallery::Stage &stage) {
    connectToService();
    RosterUser user = manager();
    // The role stays owner, so what sets this user apart from the other entries is the missing
    // settings.manage alone.
    user.permissions.clear();
    auto *screen = new LoginCoverScreen(ServiceClient(kLocation), user);
    stage.navigator->replaceAll(screen);
    screen->upload();
    gallery::waitUntil([] { return false; }, 600);
});

} // namespace
