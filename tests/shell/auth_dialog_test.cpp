/*
 * Drives the sign-in and registration dialog over a plain page and checks the error text, the busy
 * flag, the logged requests and the page stack. openDialog() starts a coroutine that waits for the
 * modal and puts its result in shared memory, so a test can work on the form while the dialog is
 * open. A test waits for the dialog to be on top, fills the fields by object name and taps the
 * submit button. Input the dialog refuses itself leaves no request in the service's log, while a
 * refusal by the service arrives later and has to be waited for.
 */
#include "await.h"
#include "core/service/service_client.h"
#include "sign_in_fixture.h"
#include "test_main.h"

#include "kit/text_block.h"
#include "shell/ui/auth_dialog.h"
#include "sync/device_pairing.h"

#include <QLabel>
#include <QLineEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;

namespace {

const QString kAdminPath = QStringLiteral("/api/pos/loc-center/verify-admin");
const QString kRegisterPath = QStringLiteral("/api/pos/register");
const QString kVerifyRegistrationPath = QStringLiteral("/api/pos/verify-registration");

// What the dialog's modal closed with. Shared with the waiting coroutine,
// which the stage's navigator may resume after the test's locals are gone.
struct OpenDialog
{
    // Two levels of optional keep three cases apart: outer empty while the modal is open, outer
    // set and inner empty when it closed without a user, both set when somebody signed in.
    std::shared_ptr<std::optional<std::optional<RosterUser>>> closedWith =
        std::make_shared<std::optional<std::optional<RosterUser>>>();
    QCoro::Task<> running;

    bool closed() const { return closedWith->has_value(); }
    // Flattens the two levels, so an open dialog and one closed without a user both give nullopt;
    // closed() tells them apart.
    std::optional<RosterUser> user() const { return closedWith->value_or(std::nullopt); }
};

// Takes its arguments by value because a coroutine keeps copies of those in its frame, while
// references could dangle after the first suspension. An answer without a user still sets the
// outer optional, which is what turns closed() true after a registration.
QCoro::Task<> waitForDialog(std::shared_ptr<std::optional<std::optional<RosterUser>>> into,
                            QPointer<QWidget> context, AuthDialog::Settings settings)
{
    *into = co_await AuthDialog::open(context, settings, QStringLiteral("Velk"));
}

// Opens the dialog over a plain page and keeps what its modal closes with.
std::unique_ptr<OpenDialog> openDialog(SignInStage &stage, AuthMode mode)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    stage.navigator->replaceAll(page);
    auto open = std::make_unique<OpenDialog>();
    AuthDialog::Settings settings{.mode = mode};
    // Only login gets a client for a location, the same id that stands in kAdminPath; registration
    // keeps the default.
    if (mode == AuthMode::Login)
        settings.api = ServiceClient(QStringLiteral("loc-center"));
    // A QCoro task runs at once up to its first suspension, so the dialog is already being opened
    // when this returns. The coroutine holds its own share of closedWith.
    open->running = waitForDialog(open->closedWith, page, settings);
    return open;
}

QLineEdit *edit(SignInStage &stage, const char *name)
{
    return stage.top<QLineEdit>(QString::fromLatin1(name));
}

AuthDialog *dialog(SignInStage &stage)
{
    return stage.top<AuthDialog>(QStringLiteral("authDialog"));
}

void submit(SignInStage &stage)
{
    tapOn(stage.top(QStringLiteral("authSubmit")));
}

// Venue and owner always hold valid text, so an input error can only come from the e-mail or
// password a test passes in.
void fillRegistration(SignInStage &stage, const QString &email, const QString &password)
{
    edit(stage, "venueField")->setText(QStringLiteral("Кофейня «Зерно»"));
    edit(stage, "ownerField")->setText(QStringLiteral("Нодира"));
    edit(stage, "emailField")->setText(email);
    edit(stage, "passwordField")->setText(password);
}

} // namespace

class AdminSignInDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void loginInput_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("password");
        // Tells input the dialog refuses itself (no request) from input the service refuses (one
        // request).
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("error");
        QTest::newRow("blank identifier") << "   "
                                          << "secret" << false << "Введите телефон и пароль";
        QTest::newRow("no password") << "owner@velk.demo"
                                     << "" << false << "Введите телефон и пароль";
        // Blanks count as a password and go as typed; the service refuses them.
        QTest::newRow("blank password") << "owner@velk.demo"
                                        << "   " << true << "Неверный email, телефон или пароль";
        // Outer blanks are trimmed before sending, and one character is enough: the minimum of six
        // holds for registration, not here.
        QTest::newRow("short password is fine here") << " owner@velk.demo "
                                                     << "x" << true << "Неверный email, телефон или пароль";
    }
    void loginInput()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, password);
        QFETCH(bool, sent);
        QFETCH(QString, error);
        SignInStage stage;
        auto open = openDialog(stage, AuthMode::Login);
        QTRY_VERIFY(dialog(stage));
        edit(stage, "identifierField")->setText(identifier);
        edit(stage, "passwordField")->setText(password);
        submit(stage);
        QTRY_COMPARE(dialog(stage)->errorText(), std::optional<QString>(error));
        QVERIFY(!dialog(stage)->busy());
        // Read only after the error has shown, so a request that was sent is in the log by now;
        // the exact count also catches a double send.
        const auto requests = stage.service.logFor("POST", kAdminPath);
        QCOMPARE(requests.size(), sent ? 1 : 0);
        if (sent) {
            const standin::Json body = requests[0].json();
            // The identifier arrives trimmed but the password untouched: three typed blanks must
            // reach the service as three blanks.
            QCOMPARE(QString::fromStdString(body["identifier"].get<std::string>()), identifier.trimmed());
            QCOMPARE(QString::fromStdString(body["password"].get<std::string>()), password);
        }
    }

    void loginSucceeds()
    {
        SignInStage stage;
        auto open = openDialog(stage, AuthMode::Login);
        QTRY_VERIFY(dialog(stage));
        edit(stage, "identifierField")->setText(QStringLiteral("+998 90 111 22 33"));
        edit(stage, "passwordField")->setText(QStringLiteral("velk-demo-1"));
        // The action key moves on, and in the last field submits.
        QTest::keyClick(edit(stage, "identifierField"), Qt::Key_Return);
        QTest::keyClick(edit(stage, "passwordField"), Qt::Key_Return);
        QTRY_VERIFY(open->closed());
        QCOMPARE(open->user()->id, QStringLiteral("u-owner"));
        QCOMPARE(stage.stack(), QStringList{QStringLiteral("page")});
    }

    // No answer at all: the busy state ends with the mode's own text.
    void loginWithoutService()
    {
        SignInStage stage;
        auto open = openDialog(stage, AuthMode::Login);
        QTRY_VERIFY(dialog(stage));
        stage.service.setDown(true);
        edit(stage, "identifierField")->setText(QStringLiteral("owner@velk.demo"));
        edit(stage, "passwordField")->setText(QStringLiteral("velk-demo-1"));
        submit(stage);
        QTRY_COMPARE(dialog(stage)->errorText(), std::optional<QString>(QStringLiteral("Не удалось войти")));
        QVERIFY(!dialog(stage)->busy());
        QVERIFY(stage.top(QStringLiteral("authSubmit"))->isEnabled());
    }

    void locationGone_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("reconnect") << true;
        QTest::newRow("stay") << false;
    }
    // When the service no longer knows the location, the dialog offers to reconnect instead of
    // showing an error; the two rows accept the offer or leave it.
    void locationGone()
    {
        QFETCH(bool, confirm);
        SignInStage stage;
        stage.scriptAnswer(kAdminPath, 404, {{"ok", false}, {"error", "location-not-found"}});
        auto open = openDialog(stage, AuthMode::Login);
        QTRY_VERIFY(dialog(stage));
        // Remembers this very dialog, so the checks after the pop are on the form that sent the
        // request and not on a new one.
        QPointer<AuthDialog> form = dialog(stage);
        edit(stage, "identifierField")->setText(QStringLiteral("owner@velk.demo"));
        edit(stage, "passwordField")->setText(QStringLiteral("velk-demo-1"));
        submit(stage);
        QTRY_VERIFY(stage.top(QStringLiteral("reconnectButton")));
        if (confirm) {
            tapOn(stage.top(QStringLiteral("reconnectButton")));
            // Reconnecting replaces the whole stack, dialog and page included, and clears the
            // store exactly once.
            QTRY_COMPARE(stage.stack(), QStringList{QStringLiteral("pairing")});
            QCOMPARE(stage.storeCleared, 1);
        } else {
            // Leaves the offer by going back, without an answer. The form must then be idle and
            // without an error, ready for another try.
            stage.navigator->pop();
            QTRY_VERIFY(dialog(stage));
            QVERIFY(!form->busy());
            QVERIFY(!(form->errorText()).has_value());
        }
    }

    // Each row has one bad field. The check for empty fields comes before the e-mail format: two
    // blanks would fail both, and the text is the one for missing fields.
    void registrationInput_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("blank email") << "  "
                                     << "secret1"
                                     << "Заполните все поля";
        QTest::newRow("no dot after @") << "a@b"
                                        << "secret1"
                                        << "Введите корректный email";
        QTest::newRow("blank before @") << "a b@c.de"
                                        << "secret1"
                                        << "Введите корректный email";
        QTest::newRow("two @") << "a@b@c.de"
                               << "secret1"
                               << "Введите корректный email";
        QTest::newRow("five characters") << "a@b.co"
                                         << "12345"
                                         << "Пароль минимум 6 символов";
    }
    void registrationInput()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, error);
        SignInStage stage;
        auto open = openDialog(stage, AuthMode::Register);
        QTRY_VERIFY(dialog(stage));
        fillRegistration(stage, email, password);
        submit(stage);
        // Compared without waiting: these checks are made in the dialog, so the text must be there
        // as soon as the tap returns.
        QCOMPARE(dialog(stage)->errorText(), std::optional<QString>(error));
        // A request sent would have made the dialog busy already.
        QVERIFY(!dialog(stage)->busy());
        QCOMPARE(stage.service.count("POST", kRegisterPath), 0);
    }

    // Registration end to end: the details, the code, and the office home of
    // the new location in place of every route.
    void registration()
    {
        SignInStage stage;
        auto open = openDialog(stage, AuthMode::Register);
        QTRY_VERIFY(dialog(stage));
        // The blanks around the address must be gone from the request, from the line shown to the
        // user and from the key the service files the registration under. The password has exactly
        // the minimum length.
        fillRegistration(stage, QStringLiteral("  nodira@zerno.uz "), QStringLiteral("123456"));
        submit(stage);
        QTRY_VERIFY(dialog(stage)->codeSent());
        const auto started = stage.service.logFor("POST", kRegisterPath);
        QCOMPARE(started.size(), 1);
        QCOMPARE(QString::fromStdString(started[0].json()["email"].get<std::string>()),
                 QStringLiteral("nodira@zerno.uz"));
        QCOMPARE(stage.top<QLabel>(QStringLiteral("codeSentLine"))->text(),
                 QStringLiteral("Код отправлен на nodira@zerno.uz"));

        // The code field takes digits only, six at most.
        QTest::keyClicks(edit(stage, "codeField"), QStringLiteral("12a345"));
        // The letter is dropped and 12345 remains, which is also one digit short for the next
        // check.
        QCOMPARE(edit(stage, "codeField")->text(), QStringLiteral("12345"));
        submit(stage);
        QCOMPARE(dialog(stage)->errorText(), std::optional<QString>(QStringLiteral("Введите 6-значный код")));
        QVERIFY(!dialog(stage)->busy());
        QCOMPARE(stage.service.count("POST", kVerifyRegistrationPath), 0);

        // A wrong code keeps the code step.
        edit(stage, "codeField")->setText(QStringLiteral("000000"));
        submit(stage);
        QTRY_COMPARE(dialog(stage)->errorText(), std::optional<QString>(QStringLiteral("Неверный код")));
        QVERIFY(dialog(stage)->codeSent());

        // The right code is read from the service's record, filed under the trimmed address. The
        // record must survive the wrong try above, or the next submit could not succeed.
        const standin::Json &pending = stage.service.state()["pendingRegistrations"]["nodira@zerno.uz"];
        const QString otp = QString::fromStdString(pending["otp"].get<std::string>());
        edit(stage, "codeField")->setText(otp);
        submit(stage);
        QTRY_COMPARE(stage.stack(), QStringList{QStringLiteral("officeHome")});
        const std::optional<QString> stored = velktest::await(DevicePairing::readLocationId());
        QVERIFY(stored && stored->startsWith(QStringLiteral("loc-")));
        // The page stack changes before the dialog's coroutine has finished.
        QTRY_VERIFY(open->closed());
        QVERIFY(!open->user().has_value());
    }

    void backToForm()
    {
        SignInStage stage;
        auto open = openDialog(stage, AuthMode::Register);
        QTRY_VERIFY(dialog(stage));
        fillRegistration(stage, QStringLiteral("nodira@zerno.uz"), QStringLiteral("1234567"));
        submit(stage);
        QTRY_VERIFY(dialog(stage)->codeSent());
        // Three digits are refused, which puts up an error for the way back to clear; otherwise
        // the check for no error would prove nothing.
        edit(stage, "codeField")->setText(QStringLiteral("123"));
        submit(stage);
        tapOn(stage.top(QStringLiteral("authBack")));
        QVERIFY(!dialog(stage)->codeSent());
        QVERIFY(!(dialog(stage)->errorText()).has_value());
        QCOMPARE(edit(stage, "venueField")->text(), QStringLiteral("Кофейня «Зерно»"));
        QCOMPARE(edit(stage, "emailField")->text(), QStringLiteral("nodira@zerno.uz"));
        QCOMPARE(edit(stage, "passwordField")->text(), QStringLiteral("1234567"));
        QCOMPARE(edit(stage, "codeField")->text(), QString());
    }

    void registrationRefused_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("error");
        QTest::newRow("taken e-mail") << false << "Этот email уже зарегистрирован";
        QTest::newRow("no service") << true << "Не удалось зарегистрироваться";
    }
    void registrationRefused()
    {
        QFETCH(bool, down);
        QFETCH(QString, error);
        SignInStage stage;
        auto open = openDialog(stage, AuthMode::Register);
        QTRY_VERIFY(dialog(stage));
        // Both rows send the same address, one that already has an account. With the service up
        // the answer is that it is taken; with it down the dialog falls back to its own text.
        stage.service.setDown(down);
        fillRegistration(stage, QStringLiteral("owner@velk.demo"), QStringLiteral("123456"));
        submit(stage);
        QTRY_COMPARE(dialog(stage)->errorText(), std::optional<QString>(error));
        QVERIFY(!dialog(stage)->busy());
        QVERIFY(!dialog(stage)->codeSent());
    }
};

VELK_TEST(AdminSignInDialogTest)

#include "auth_dialog_test.moc"
