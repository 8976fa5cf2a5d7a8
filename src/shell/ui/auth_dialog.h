#pragma once

#include "core/roster_user.h"
#include "core/service/auth_results.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace velk::kit {
class KitButton;
class SignInSpinner;
class TextBlock;
} // namespace velk::kit

namespace velk::shell {

enum class AuthMode { Login, Register };

// The administrator's sign-in by identifier and password, and the
// registration of a new organisation with its e-mailed code. It lives in a
// centred modal of its opener. A successful sign-in closes the modal with the
// signed-in RosterUser and leaves what follows to the opener; a finished
// registration puts the office home of the new location in place of every
// route.
class AuthDialog : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        AuthMode mode = AuthMode::Login;
        // Required to sign in; none for a registration.
        std::optional<ServiceClient> api;
    };

    AuthDialog(Settings settings, QWidget *parent = nullptr);

    AuthMode mode() const { return m_mode; }
    bool busy() const { return m_busy; }
    bool codeSent() const { return m_codeSent; }
    std::optional<QString> errorText() const { return m_error; }

    // The submit button and the action key of a step's last field.
    void submit();
    void backToForm();

    // The modal of the device menu, the unlink check and the pairing screen:
    // 420 wide, at most 92 % of the window's height, white with dark text.
    // Yields the signed-in user (login), nothing when closed otherwise.
    static QCoro::Task<std::optional<RosterUser>> open(QWidget *context, Settings settings, QString title);

    static constexpr int kModalWidth = 420;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *field(const QString &objectName, int maxLength, Qt::InputMethodHints hints,
                     const char *inputKind);
    QWidget *labelled(QLineEdit *edit, const QString &label, QWidget *suffix = nullptr);
    void retranslate();
    void repaintState();
    void setError(std::optional<QString> error);
    void focusNextFrom(QLineEdit *edit);

    QCoro::Task<> submitForm();
    QCoro::Task<> submitOtp();
    QCoro::Task<> afterRegister(RegisterResult result);
    QCoro::Task<> reconnect();

    const AuthMode m_mode;
    std::optional<ServiceClient> m_api;

    bool m_busy = false;
    bool m_codeSent = false;
    bool m_passwordHidden = true;
    std::optional<QString> m_error;
    std::optional<QString> m_sentTo;

    QLineEdit *m_venue = nullptr;
    QLineEdit *m_owner = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_identifier = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_code = nullptr;
    QToolButton *m_eye = nullptr;
    QWidget *m_detailsBox = nullptr;
    QWidget *m_codeBox = nullptr;
    QLabel *m_codeLine = nullptr;
    QList<QPair<QLabel *, QString>> m_labels; // label and its text role
    QLabel *m_errorLine = nullptr;
    KitButton *m_submit = nullptr;
    SignInSpinner *m_spinner = nullptr;
    KitButton *m_back = nullptr;
};

} // namespace velk::shell
