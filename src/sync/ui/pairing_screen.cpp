/*
 * Takes a typed one-time code, exchanges it for a location id and hands the device on to the
 * sign-in for that location. The button and the Return key both lead to submit(), which asks the
 * server, stores the id, starts the services and then replaces this screen with the one the seams
 * supply. m_busy is the shared gate: both triggers test it first, and setBusy() keeps it in step
 * with the button and its ring. submit() is a coroutine, so the widget can be gone after an await
 * and is checked before it is touched again.
 */
#include "pairing_screen.h"

#include "core/http/http.h"
#include "core/json.h"
#include "core/service/auth_results.h"
#include "core/service/sign_in_requests.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/focus_log.h"
#include "kit/fonts.h"
#include "kit/keyboard/keyboard_text_toggle.h"
#include "kit/kit_button.h"
#include "kit/language_switcher.h"
#include "kit/navigator.h"
#include "kit/retranslate.h"
#include "kit/sign_in_spinner.h"
#include "kit/theme.h"
#include "shell/device_services.h"
#include "sync/device_pairing.h"
#include "sync/ui/sync_screen_seams.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace velk::sync {

namespace {

constexpr int kColumnWidth = 420;
constexpr int kMargin = 24;
constexpr QChar kLinkIcon{0xe157};

// The function-local static is built on first use, so the setter works however early it is called.
// Until then it is an empty function, which submit() takes as "use the device services".
StartDeviceServices &startHook()
{
    static StartDeviceServices instance;
    return instance;
}

QString colourCss(QRgb colour)
{
    // HexArgb puts the alpha first, as Qt style sheets read it: opaque red 0xFFFF0000 becomes
    // "#ffff0000".
    return QColor::fromRgba(colour).name(QColor::HexArgb);
}

} // namespace

void setPairingStartHook(StartDeviceServices start)
{
    // Passing an empty function brings the default start back.
    startHook() = std::move(start);
}

QString PairingScreen::siteOf(const QString &apiBase)
{
    // host() leaves out scheme, port and path, so a host "api.site" ends as "site". Text without a
    // scheme parses as a path and gives an empty string.
    QString host = QUrl(apiBase).host();
    if (host.startsWith(QStringLiteral("api.")))
        host = host.mid(4);
    return host;
}

PairingScreen::PairingScreen(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent() fills the whole page itself.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::ClickFocus);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area and its content stay transparent so that the colour painted by paintEvent()
    // shows through.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto *content = new QWidget;
    scroll->setWidget(content);
    auto *centring = new QHBoxLayout(content);
    centring->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto *column = new QWidget;
    column->setMaximumWidth(kColumnWidth);
    centring->addStretch();
    // Stretch 1 against the spacers' 0 gives the column the width first. On a page 1000 wide, 952
    // is left inside the margins: the column stops at 420 and each side gets about 266.
    centring->addWidget(column, 1);
    centring->addStretch();

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Together with the stretch at the end this centres the column vertically while there is room;
    // a lower window scrolls instead.
    layout->addStretch();

    auto *icon = new QLabel(QString(kLinkIcon));
    icon->setFont(kit::iconFont(40));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(colourCss(palette::lightSecondary)));
    layout->addWidget(icon);
    layout->addSpacing(12);

    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("pairingTitle"));
    kit::setFont(m_title, 22, 700);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(colourCss(palette::darkOnLight)));
    layout->addWidget(m_title);
    layout->addSpacing(8);

    m_help = new QLabel;
    kit::setFont(m_help, 14);
    m_help->setAlignment(Qt::AlignCenter);
    m_help->setWordWrap(true);
    m_help->setStyleSheet(QStringLiteral("color: %1;").arg(colourCss(palette::lightSecondary)));
    layout->addWidget(m_help);
    layout->addSpacing(20);

    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("pairingError"));
    kit::setFont(m_error, 13);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    // The gap under the message is the label's own padding, not layout spacing, so a hidden error
    // leaves no hole above the field.
    m_error->setStyleSheet(
        QStringLiteral("color: %1; padding-bottom: 10px;").arg(colourCss(palette::lightError)));
    m_error->hide();
    layout->addWidget(m_error);

    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("pairingCode"));
    // It binds the device to a location: never in the log.
    kit::FocusLog::markSecret(m_code);
    QFont codeFont = kit::font(24, 600);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    m_code->setFont(codeFont);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setPlaceholderText(QStringLiteral("XXXXXX"));
    m_code->setClearButtonEnabled(true);
    m_code->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    m_code->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: none; border-radius: 14px;"
                       " padding: 14px 12px; }")
            .arg(colourCss(palette::lightFieldFill), colourCss(palette::darkOnLight)));
    QPalette hint = m_code->palette();
    hint.setColor(QPalette::PlaceholderText, atPercent(palette::lightSecondary, 40));
    m_code->setPalette(hint);
    layout->addWidget(m_code);
    // textChanged also fires for pasted and programmatic text, so those are upper-cased too; the
    // input hints above only advise an on-screen keyboard.
    connect(m_code, &QLineEdit::textChanged, this, &PairingScreen::upperCase);
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        // Return reaches the field even while the button is disabled, so it needs its own busy
        // test.
        if (m_busy)
            return;
        m_code->clearFocus();
        // A QCoro task starts at once and runs on after its Task object is dropped, so no handle
        // is kept.
        submit();
    });
    layout->addSpacing(16);

    m_connect = new KitButton(QString(), KitButton::Look{.kind = KitButton::Kind::Filled,
                                                         .fill = QColor::fromRgba(palette::lightButton),
                                                         .label = Qt::white,
                                                         .radius = 12,
                                                         .minHeight = 18 + 18 + 22,
                                                         .fontPx = 16,
                                                         .fontWeight = 600});
    m_connect->setObjectName(QStringLiteral("pairingConnect"));
    layout->addWidget(m_connect);
    // The small white ring the button shows instead of its label while busy.
    m_ring = new SignInSpinner(18, Qt::white, m_connect);
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring->hide();
    connect(m_connect, &QAbstractButton::clicked, this, [this] {
        if (!m_busy)
            submit();
    });
    layout->addSpacing(8);

    m_register = new KitButton(QString(), KitButton::Look{.kind = KitButton::Kind::Text,
                                                          .label = QColor::fromRgba(palette::lightSecondary),
                                                          .minHeight = 40,
                                                          .fontPx = 13,
                                                          .fontWeight = 400});
    m_register->setObjectName(QStringLiteral("pairingRegister"));
    layout->addWidget(m_register);
    connect(m_register, &QAbstractButton::clicked, this, [this] { openRegister(); });
    // The registration is another area's dialog, reached through the seams.
    m_register->setEnabled(syncScreenSeams() != nullptr);

    layout->addWidget(new KeyboardTextToggle(column), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addStretch();

    // The switcher floats over the page outside the layout: raise() puts it above the scroll area
    // and resizeEvent() places it.
    m_switcher = new LanguageSwitcher(nullptr, this);
    m_switcher->raise();

    // The button's label depends on m_busy, so refreshing the texts during a submit does not write
    // a label under the ring.
    bindTexts(this, [this] {
        m_title->setText(l().pairTitle);
        m_help->setText(
            l().pairHelp + QLatin1Char(' ') +
            fmt(l().pairHelpSite, {{QStringLiteral("site"), siteOf(velkHttp().identity().base())}}));
        m_connect->setText(m_busy ? QString() : l().pairConnect);
        m_register->setText(l().pairRegisterLink);
    });
}

QString PairingScreen::errorText() const
{
    // A label in a window not yet shown is neither visible nor hidden. Testing isHidden() lets a
    // message count before the first show.
    return m_error->isVisible() || !m_error->isHidden() ? m_error->text() : QString();
}

void PairingScreen::upperCase(const QString &text)
{
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    // Without the blocker setText() would call this slot again. The cursor ends up last: "b" typed
    // inside "AC" gives "ABC" with the cursor after the C.
    const QSignalBlocker quiet(m_code);
    m_code->setText(upper);
    m_code->setCursorPosition(int(upper.size()));
}

void PairingScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_connect->setEnabled(!busy);
    m_connect->setText(busy ? QString() : l().pairConnect);
    // The ring is in no layout, and the button's size is known only once it is laid out, so size
    // and place are worked out on each call. A ring 18 wide in a button 420 wide sits at x = 201.
    m_ring->resize(m_ring->sizeHint());
    m_ring->move((m_connect->width() - m_ring->width()) / 2, (m_connect->height() - m_ring->height()) / 2);
    m_ring->setVisible(busy);
}

void PairingScreen::setError(const QString &error)
{
    m_error->setText(error);
    // An empty text hides the line, so setError(QString()) is how a message is cleared.
    m_error->setVisible(!error.isEmpty());
}

QCoro::Task<> PairingScreen::submit()
{
    // The coroutine can outlive the widget; this pointer turns null when the widget is destroyed.
    QPointer<PairingScreen> self(this);
    const QString code = m_code->text().trimmed().toUpper();
    // Spaces alone count as empty too, after the trim. Busy is not yet on, so nothing has to be
    // undone.
    if (code.isEmpty()) {
        setError(l().pairEnterCode);
        co_return;
    }
    setBusy(true);
    setError(QString());

    PairResult result;
    // The catch block only records the failure and touches no member, because the screen may have
    // gone during the await. One check below then covers both outcomes.
    bool answered = true;
    try {
        result = co_await SignInRequests::pairDevice(code, QStringLiteral("windows"));
        velkHttp().identity().setBase(result.base);
    } catch (const std::exception &) {
        // No answer, or one that does not read: the code stays for another try.
        answered = false;
    }
    // self comes first: isShown() is given the raw pointer, which must not be used once the widget
    // is gone.
    if (!self || !Navigator::isShown(this))
        co_return;
    if (!answered) {
        setBusy(false);
        setError(l().pairNoConnection);
        co_return;
    }
    // An accepted answer without a location id is handled as a refusal, which makes the
    // dereference below valid.
    if (!result.ok || !result.locationId) {
        setBusy(false);
        setError(result.error.value_or(QString()));
        co_return;
    }

    // From here to the next check no member is touched, so storing the id and starting the
    // services go on even if the screen closes meanwhile.
    const QString locationId = *result.locationId;
    co_await DevicePairing::saveLocationId(locationId, result.deviceId);
    if (startHook()) {
        // The local copy keeps the callable and its captures alive while its coroutine is
        // suspended, even if the hook is replaced in that time.
        auto start = startHook();
        co_await start(locationId);
    } else {
        co_await DeviceServices::instance().start(locationId);
    }
    if (!self || !Navigator::isShown(this))
        co_return;
    SyncScreenSeams *seams = syncScreenSeams();
    if (!seams) {
        // No sign-in to go on to: the screen takes its controls back.
        setBusy(false);
        co_return;
    }
    // Busy stays on: this screen is on its way out.
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushReplacement(seams->loginScreen(locationId));
}

QCoro::Task<> PairingScreen::openRegister()
{
    // Nothing of the screen is used after the await below, so no liveness check is needed.
    m_code->clearFocus();
    // A registration that succeeds replaces every route itself; a cancelled
    // one leaves this screen as it was.
    if (SyncScreenSeams *seams = syncScreenSeams())
        co_await seams->registerOrganisation(this);
}

// Qt passes a press up to the parent when the child under it does not accept it, so presses on
// labels and empty space arrive here.
void PairingScreen::mousePressEvent(QMouseEvent *event)
{
    // A tap beside the controls puts the code field (and its keyboard) away.
    m_code->clearFocus();
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void PairingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show moves the focus; showing the screen again later leaves it where it is.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_code->setFocus(Qt::OtherFocusReason);
    }
}

void PairingScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(palette::lightPage));
}

void PairingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_switcher) {
        // The size has to be settled before x is computed from it: a switcher 120 wide on a page
        // 1000 wide goes to 1000 - 16 - 120 = 864. Right to left it sits at 16.
        m_switcher->adjustSize();
        const int x = layoutDirection() == Qt::RightToLeft ? 16 : width() - 16 - m_switcher->width();
        m_switcher->move(x, 12);
    }
}

} // namespace velk::sync
