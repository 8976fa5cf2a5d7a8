/*
 * Shows one form that either signs an administrator in or registers a new venue, as the mode given
 * at construction decides. Input goes through submit(), which picks the form step or, once a
 * registration code has been sent, the code step. Both are coroutines that check the fields, set
 * m_busy, await the service and then look whether the dialog still exists. The state lies in
 * m_busy, m_codeSent, m_sentTo, m_error and m_passwordHidden; repaintState() turns it into what is
 * seen and must run after any of them changes. Sign-in closes the dialog with the user, while
 * registration replaces all screens.
 */
#include "shell/ui/auth_dialog.h"

#include "core/http/http.h"
#include "core/service/sign_in_requests.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/content_scroll.h"
#include "kit/focus_log.h"
#include "kit/fonts.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/retranslate.h"
#include "kit/sign_in_spinner.h"
#include "shell/device_services.h"
#include "shell/pin_sign_in.h"
#include "shell/ui/pin_reconnect.h"
#include "shell/ui/shell_screens.h"
#include "sync/device_pairing.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace velk::shell {

namespace {

constexpr QRgb kFieldFill = 0xFFF0F0F3;
constexpr QRgb kDarkText = palette::darkOnLight;
constexpr QRgb kGreyText = 0xFF6E6E73;
constexpr QRgb kErrorRed = 0xFFD70015;
constexpr QChar kEyeOpen{0xe8f4};
constexpr QChar kEyeCrossed{0xe8f5};

// The whole-text e-mail pattern: no blanks, one "@", a dot after it.
bool looksLikeEmail(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return pattern.match(email).hasMatch();
}

// Draws the glyph larger than the 22 pixels the eye button shows it at, so that the icon is scaled
// down and not up.
QIcon glyphIcon(QChar glyph, QColor colour)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(kit::iconFont(40));
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(glyph));
    return QIcon(pixmap);
}

} // namespace

// The mode never changes afterwards. Only the widgets of that mode are made, which is why code
// shared by both modes tests m_back and m_code before using them.
AuthDialog::AuthDialog(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_mode(settings.mode)
    , m_api(std::move(settings.api))
{
    setObjectName(QStringLiteral("authDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(0);

    auto addField = [&](QWidget *box, QVBoxLayout *into) {
        into->addWidget(box);
        into->addSpacing(12);
    };

    m_detailsBox = new QWidget(this);
    auto *details = new QVBoxLayout(m_detailsBox);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    if (m_mode == AuthMode::Register) {
        m_venue = field(QStringLiteral("venueField"), 80, Qt::ImhNone, "text");
        m_owner = field(QStringLiteral("ownerField"), 80, Qt::ImhNone, "name");
        m_email = field(QStringLiteral("emailField"), 0, Qt::ImhEmailCharactersOnly, "email");
        addField(labelled(m_venue, QStringLiteral("venueName")), details);
        addField(labelled(m_owner, QStringLiteral("yourName")), details);
        addField(labelled(m_email, QStringLiteral("email")), details);
    } else {
        m_identifier = field(QStringLiteral("identifierField"), 0, Qt::ImhEmailCharactersOnly, "email");
        addField(labelled(m_identifier, QStringLiteral("identifier")), details);
    }
    m_password = field(QStringLiteral("passwordField"), 0, Qt::ImhHiddenText | Qt::ImhSensitiveData,
                       "visiblePassword");
    m_password->setEchoMode(QLineEdit::Password);
    m_eye = new QToolButton;
    m_eye->setObjectName(QStringLiteral("passwordEye"));
    m_eye->setAutoRaise(true);
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setIconSize(QSize(22, 22));
    m_eye->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // Only flips the flag; repaintState() then sets the echo mode and the icon together, so the
    // two cannot disagree.
    connect(m_eye, &QToolButton::clicked, this, [this] {
        m_passwordHidden = !m_passwordHidden;
        repaintState();
    });
    addField(labelled(m_password, QStringLiteral("password"), m_eye), details);
    column->addWidget(m_detailsBox);

    // Made in both modes, since repaintState() writes to its line either way, but shown only in
    // the code step of a registration.
    m_codeBox = new QWidget(this);
    auto *codeColumn = new QVBoxLayout(m_codeBox);
    codeColumn->setContentsMargins(0, 0, 0, 0);
    codeColumn->setSpacing(0);
    m_codeLine = new QLabel(m_codeBox);
    m_codeLine->setObjectName(QStringLiteral("codeSentLine"));
    m_codeLine->setTextFormat(Qt::PlainText);
    m_codeLine->setWordWrap(true);
    m_codeLine->setStyleSheet(QStringLiteral("color: #6E6E73"));
    kit::setFont(m_codeLine, 14);
    codeColumn->addWidget(m_codeLine);
    codeColumn->addSpacing(12);
    if (m_mode == AuthMode::Register) {
        m_code = field(QStringLiteral("codeField"), 6, Qt::ImhDigitsOnly, "number");
        // The code mailed to prove the address: never in the log.
        kit::FocusLog::markSecret(m_code);
        // Lets only digits in, six at most. Fewer are accepted while typing, so submitOtp() checks
        // the length again.
        m_code->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_code));
        addField(labelled(m_code, QStringLiteral("codeField")), codeColumn);
    }
    column->addWidget(m_codeBox);

    m_errorLine = new QLabel(this);
    m_errorLine->setObjectName(QStringLiteral("authError"));
    m_errorLine->setTextFormat(Qt::PlainText);
    // A fixed height keeps the button below from jumping when an error comes or goes.
    m_errorLine->setFixedHeight(32);
    m_errorLine->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_errorLine->setStyleSheet(QStringLiteral("color: #D70015"));
    kit::setFont(m_errorLine, 13);
    column->addWidget(m_errorLine);

    m_submit = new KitButton(QString(),
                             {.kind = KitButton::Kind::Filled,
                              .fill = QColor::fromRgba(kDarkText),
                              .label = Qt::white,
                              .radius = 12,
                              .minHeight = 56,
                              .fontPx = 16,
                              .fontWeight = 600},
                             this);
    m_submit->setObjectName(QStringLiteral("authSubmit"));
    connect(m_submit, &QAbstractButton::clicked, this, &AuthDialog::submit);
    // A child placed by hand: a layout on the button would replace its own
    // height in the form's layout.
    m_spinner = new SignInSpinner(18, Qt::white, m_submit);
    // The spinner is in no layout, so eventFilter() watches the button's resizes and centres it
    // again.
    m_submit->installEventFilter(this);
    column->addWidget(m_submit);

    if (m_mode == AuthMode::Register) {
        column->addSpacing(12);
        m_back = new KitButton(QString(),
                               {.kind = KitButton::Kind::Text,
                                .label = QColor::fromRgba(palette::actionFill),
                                .radius = 12,
                                .minHeight = 40,
                                .fontPx = 15,
                                .fontWeight = 600},
                               this);
        m_back->setObjectName(QStringLiteral("authBack"));
        connect(m_back, &QAbstractButton::clicked, this, &AuthDialog::backToForm);
        column->addWidget(m_back);
    }
    column->addSpacing(30);

    // The dialog filters its own events as well, to catch presses that land on its bare surface.
    installEventFilter(this);
    bindTexts(this, [this] { retranslate(); });
    // Puts the widgets into their first state: details shown, password hidden, no error and not
    // busy.
    repaintState();
}

// A maxLength of 0 leaves the default limit of QLineEdit in place. The field has no parent yet;
// labelled() puts it into a box, which takes ownership.
QLineEdit *AuthDialog::field(const QString &objectName, int maxLength, Qt::InputMethodHints hints,
                             const char *inputKind)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setInputMethodHints(hints);
    // The on-screen keyboard picks its layout by this.
    edit->setProperty("velkInputKind", QString::fromLatin1(inputKind));
    edit->setMinimumHeight(48);
    edit->setTextMargins(10, 0, 10, 0);
    kit::setFont(edit, 15);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: #F0F0F3; color: #1C1C1E; border: none;"
                                       " border-radius: 12px; padding: 0 4px; }"));
    // Enter moves through the fields and submits from the last one, so the form can be completed
    // from the keyboard alone.
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { focusNextFrom(edit); });
    return edit;
}

// The label argument is a key and not the text shown: it is stored in m_labels with its caption,
// and retranslate() looks up the wording. An optional suffix widget is laid inside the field
// itself, at its trailing end.
QWidget *AuthDialog::labelled(QLineEdit *edit, const QString &label, QWidget *suffix)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(box);
    caption->setTextFormat(Qt::RichText);
    kit::setFont(caption, 13, 500);
    m_labels.append({caption, label});
    column->addWidget(caption);
    if (suffix) {
        auto *row = new QHBoxLayout(edit);
        row->setContentsMargins(0, 0, 8, 0);
        row->addStretch(1);
        row->addWidget(suffix);
        // Room for the eye on either side: the field follows the writing direction.
        edit->setTextMargins(40, 0, 40, 0);
    }
    column->addWidget(edit);
    return box;
}

// Rewrites every caption from its key. The closing branch takes any key not named above it, so a
// new field needs a branch of its own or it will carry the caption of the code field.
void AuthDialog::retranslate()
{
    const L &t = l();
    for (const auto &[caption, role] : m_labels) {
        QString text;
        if (role == u"venueName")
            text = t.venueName;
        else if (role == u"yourName")
            text = t.yourName;
        else if (role == u"email")
            text = t.email;
        else if (role == u"identifier")
            text = t.identifier;
        else if (role == u"password")
            text = t.password;
        else
            text = t.codeField;
        // The caption is rich text, for the red star, so the translated wording is escaped and
        // cannot be read as markup.
        caption->setText(QStringLiteral("<span style=\"color:#6E6E73\">%1</span>"
                                        "<span style=\"color:#D70015\"> *</span>")
                             .arg(text.toHtmlEscaped()));
    }
    if (m_back)
        m_back->setText(t.changeDetails);
    // The submit button and the line about the sent code hold translated text too, and they are
    // written there.
    repaintState();
}

// The one place that brings the widgets into line with the state. It changes no state itself, so
// calling it once too often does no harm.
void AuthDialog::repaintState()
{
    const L &t = l();
    // The details and the code box are never visible together; this value picks one of them.
    const bool codeStep = m_mode == AuthMode::Register && m_codeSent;
    m_detailsBox->setVisible(!codeStep);
    m_codeBox->setVisible(codeStep);
    m_codeLine->setText(fmt(t.codeSent, {{QStringLiteral("email"), m_sentTo.value_or(QString())}}));
    m_password->setEchoMode(m_passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(glyphIcon(m_passwordHidden ? kEyeCrossed : kEyeOpen, QColor::fromRgba(kGreyText)));
    m_errorLine->setText(m_error.value_or(QString()));
    // The text is blank while busy because the spinner takes its place in the middle of the
    // button.
    m_submit->setText(m_busy                      ? QString()
                      : m_mode == AuthMode::Login ? t.signInButton
                      : codeStep                  ? t.confirmRegistration
                                                  : t.registerButton);
    m_submit->setEnabled(!m_busy);
    m_spinner->setVisible(m_busy);
    if (m_back) {
        m_back->setVisible(codeStep);
        m_back->setEnabled(!m_busy);
    }
    // A step of another height: the modal around it takes the new height.
    layout()->activate();
    updateGeometry();
}

// Takes none to clear the line. It repaints everything, so callers change m_busy first and both
// changes appear at once.
void AuthDialog::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    repaintState();
}

// Lists only the fields of the visible step, in reading order. When registering, Enter in the
// owner field (index 1) goes to the e-mail (index 2); in the password (index 3) there is no index
// 4, so the form is submitted. A field not in the list submits as well.
void AuthDialog::focusNextFrom(QLineEdit *edit)
{
    QList<QLineEdit *> order;
    if (m_mode == AuthMode::Login)
        order = {m_identifier, m_password};
    else if (m_codeSent)
        order = {m_code};
    else
        order = {m_venue, m_owner, m_email, m_password};
    const qsizetype at = order.indexOf(edit);
    if (at >= 0 && at + 1 < order.size()) {
        order[at + 1]->setFocus(Qt::TabFocusReason);
        return;
    }
    edit->clearFocus();
    submit();
}

// Watches the submit button and the dialog itself. In a button 300 wide, a spinner 18 wide is put
// at x = (300 - 18) / 2 = 141. Events are passed on to the base class and not swallowed, so the
// button and the dialog still handle them.
bool AuthDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A tap outside any field ends the typing.
    if (watched == m_submit && event->type() == QEvent::Resize)
        m_spinner->move((m_submit->width() - m_spinner->width()) / 2,
                        (m_submit->height() - m_spinner->height()) / 2);
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        if (QWidget *focused = focusWidget(); focused && qobject_cast<QLineEdit *>(focused))
            focused->clearFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// The busy test is needed although the button is disabled, because Enter in a field comes here
// too. The tasks are not awaited: a QCoro task starts at once and finishes on its own.
void AuthDialog::submit()
{
    if (m_busy)
        return;
    if (m_mode == AuthMode::Register && m_codeSent)
        submitOtp();
    else
        submitForm();
}

// Returns to the details with everything typed there still in place. Only the code, the address it
// was sent to and the error are dropped, so a new code has to be requested.
void AuthDialog::backToForm()
{
    if (m_busy)
        return;
    m_codeSent = false;
    m_sentTo.reset();
    if (m_code)
        m_code->clear();
    m_error.reset();
    repaintState();
}

// Everything up to m_busy runs before the first wait, so a missing or bad entry is reported at
// once and no request is sent. Texts needed after a wait are read through l() again and not from
// t.
QCoro::Task<> AuthDialog::submitForm()
{
    const L &t = l();
    // Taken as typed, while the other fields are trimmed: blanks at either end may belong to the
    // password.
    const QString password = m_password->text();
    if (m_mode == AuthMode::Login) {
        if (m_identifier->text().trimmed().isEmpty() || password.isEmpty()) {
            setError(t.phonePasswordMissing);
            co_return;
        }
    } else {
        const QString email = m_email->text().trimmed();
        if (m_venue->text().trimmed().isEmpty() || m_owner->text().trimmed().isEmpty() || email.isEmpty() ||
            password.isEmpty()) {
            setError(t.fieldsMissing);
            co_return;
        }
        if (!looksLikeEmail(email)) {
            setError(t.badEmail);
            co_return;
        }
        // Only registration has this rule: five characters are refused, six pass. Sign-in just
        // needs a password that is not empty.
        if (password.size() < 6) {
            setError(t.shortPassword);
            co_return;
        }
    }
    // Set before setError(), whose repaint then disables the button and shows the spinner.
    m_busy = true;
    setError(std::nullopt);

    // The dialog can be deleted during the request, so no member may be touched after a wait until
    // this pointer has been tested.
    QPointer<AuthDialog> self(this);
    if (m_mode == AuthMode::Login) {
        if (!m_api) {
            m_busy = false;
            setError(t.signInFailed);
            co_return;
        }
        // Stays empty when the request throws, which tells a missing answer from a refusal that
        // carries its own error.
        std::optional<VerifyPinResult> result;
        // A copy: the dialog may close while the request runs.
        ServiceClient api = *m_api;
        try {
            result = co_await SignInRequests(api).verifyAdminLogin(m_identifier->text().trimmed(), password);
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
        if (!result) {
            // No answer at all: the busy state ends so the user can try again.
            m_busy = false;
            setError(l().signInFailed);
            co_return;
        }
        // This answer is a code for the program and not a message for the user, so it is taken out
        // before the general error display below.
        if (result->error == QStringLiteral("location-not-found")) {
            // The form is made usable again before the question is put, so declining it leads back
            // to a working form.
            m_busy = false;
            repaintState();
            co_await reconnect();
            co_return;
        }
        // Both are required, as the user is handed on. The busy state is left on because the
        // dialog closes here, with the user as the result that open() waits for.
        if (result->ok && result->user) {
            Navigator::of(this)->popFromWith(this, *result->user);
            co_return;
        }
        m_busy = false;
        // The service's own error text comes first; the general one is used only when there is
        // none.
        setError(result->error.value_or(l().signInFailed));
        co_return;
    }

    const QString email = m_email->text().trimmed();
    std::optional<RegisterStartResult> result;
    try {
        // Has to precede the request, so that registration goes to its own base.
        velkHttp().identity().setBase(SignInRequests::registrationBase());
        result = co_await SignInRequests::registerStart(m_venue->text().trimmed(), m_owner->text().trimmed(),
                                                        email, password);
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    m_busy = false;
    if (!result) {
        setError(l().registrationFailed);
        co_return;
    }
    if (!result->ok) {
        setError(result->error.value_or(l().registrationFailed));
        co_return;
    }
    // From here submit() leads to submitOtp() and the code box replaces the details.
    m_codeSent = true;
    // Keeps the address the code was sent to; submitOtp() sends this one and does not read the
    // e-mail field again.
    m_sentTo = email;
    m_error.reset();
    repaintState();
    // Comes after the repaint, when the code box is visible and can take the focus.
    if (m_code)
        m_code->setFocus(Qt::OtherFocusReason);
}

// Reached only when registering with a code sent, so m_code exists. A failed attempt leaves the
// code step open, and the user can correct the code or go back.
QCoro::Task<> AuthDialog::submitOtp()
{
    const QString code = m_code->text().trimmed();
    if (code.size() != 6) {
        setError(l().codeMissing);
        co_return;
    }
    m_busy = true;
    setError(std::nullopt);
    QPointer<AuthDialog> self(this);
    std::optional<RegisterResult> result;
    try {
        result = co_await SignInRequests::registerVerify(m_sentTo.value_or(QString()), code);
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    // afterRegister() reads both the user and the location id without testing them, so an answer
    // lacking either is treated as a failure. The dialog stays busy while the device is being set
    // up.
    if (result && result->ok && result->user && result->locationId) {
        co_await afterRegister(std::move(*result));
        co_return;
    }
    m_busy = false;
    // A request that threw and an answer without an error text both end in the general message.
    setError(result && result->error ? *result->error : l().registrationFailed);
}

// Takes the result by value, so that it lives in the coroutine across the waits below.
QCoro::Task<> AuthDialog::afterRegister(RegisterResult result)
{
    QPointer<AuthDialog> self(this);
    const QString locationId = *result.locationId;
    // The location is stored first and its services are started next, so both are done before the
    // cabinet screen opens.
    co_await sync::DevicePairing::saveLocationId(locationId);
    co_await DeviceServices::instance().start(locationId);
    // If the dialog has gone by now, the stored location and the started services remain; only the
    // change of screen is left out.
    if (!self || !Navigator::isShown(this))
        co_return;
    Navigator::of(this)->replaceAll(makeCabinetScreen(locationId, *result.user));
}

// Asks whether to give up the present device link, after the service has answered that it does not
// know the location. Nothing is forgotten without a yes, nor if the dialog was closed while the
// question was open.
QCoro::Task<> AuthDialog::reconnect()
{
    QPointer<AuthDialog> self(this);
    const ReconnectOffer offer{l().locationMissingTitle, l().locationMissingText, l().locationMissingButton};
    const bool confirmed = co_await offerReconnect(this, offer);
    if (!self || !Navigator::isShown(this))
        co_return;
    if (!confirmed) {
        m_busy = false;
        // Declining is not an error, so the line is cleared and the typed entries stay for another
        // try.
        setError(std::nullopt);
        co_return;
    }
    co_await forgetDeviceLink();
}

// Only a sign-in ends with a user here, since a registration leaves by replacing all screens.
QCoro::Task<std::optional<RosterUser>> AuthDialog::open(QWidget *context, Settings settings, QString title)
{
    ModalOptions options{.title = title,
                         .showClose = true,
                         .backgroundColor = Qt::white,
                         .foregroundColor = QColor::fromRgba(kDarkText),
                         .maxHeightFactor = 0.92};
    // Captures the settings by copy, so the builder does not depend on this function's own
    // variables. The dialog goes into a scroll area, which keeps all fields reachable when the
    // window is lower than the form.
    ModalBuilder builder = [settings](QWidget *modal) -> QWidget * {
        auto *dialog = new AuthDialog(settings);
        return new ContentScroll(dialog, modal);
    };
    co_return co_await showCenteredModal<RosterUser>(context, builder, kModalWidth, options);
}

} // namespace velk::shell
