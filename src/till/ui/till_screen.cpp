/*
 * Builds the cashier's selling page and turns taps, search text and scanner keys into order lines.
 * The order, user and board choices live in the TillSession: callbacks change the session, its
 * changed signal runs showState, and showState refills the app bar, board and promotions before
 * layoutBody places them. Product taps, search matches and scans meet in tapProduct, which asks
 * its questions one after another and ends in add. The screen can be destroyed while a dialog is
 * open, so coroutines hold a QPointer to it and test that after a wait before touching members.
 */
#include "till/ui/till_screen.h"

#include "core/format.h"
#include "core/menu.h"
#include "core/shift_requests.h"
#include "i18n/barcode_l.h"
#include "i18n/current_language.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_spinner.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "shell/tap_sound.h"
#include "shell/ui/language_switcher.h"
#include "shell/ui/shell_screens.h"
#include "shell/ui/support_modal.h"
#include "sync/offline_store.h"
#include "sync/ui/offline_badge.h"
#include "sync/ui/shift_status_chip.h"
#include "till/board_menu.h"
#include "till/board_view.h"
#include "till/customer_display_seam.h"
#include "till/promotions.h"
#include "till/till_session.h"
#include "till/ui/personal_shift_chip.h"
#include "till/ui/product_board.h"
#include "till/ui/product_options_dialog.h"
#include "till/ui/promo_strip.h"
#include "till/ui/till_dialogs.h"
#include "till/ui/till_screen_seams.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velk::inline ui {

namespace {

constexpr QChar kTextFields{0xe262};
constexpr QChar kSupport{0xe8fd};

// The page's own background behind the bars and the board.
class TillBody : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromRgba(palette::tillPage));
    }
};

QAbstractButton *barIcon(QChar glyph, QWidget *parent)
{
    auto *button = new OfficeIconButton(glyph, 22, QColor::fromRgba(palette::officeSecondary), 20, parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Fixed in both directions, so a layout can't stretch it. resizeEvent later changes the width of
// the ones kept in m_gaps.
QWidget *gap(int width)
{
    auto *spacer = new QWidget;
    spacer->setFixedSize(width, 1);
    return spacer;
}

// Since when the user's own shift is open today, read from the service's
// summary of the day, until the personal-shift flow brings its own reading.
QCoro::Task<std::optional<QDateTime>> summaryOpenSince(ServiceClient api, RosterUser user)
{
    const Json summary = co_await ShiftRequests(api).personalSummary(user.id);
    const auto since = json::opt<QString>(summary, "openSince");
    // A summary without openSince is a valid answer, that no shift is open, and not an error.
    if (!since)
        co_return std::nullopt;
    // Converted to the till's own time zone: 09:00 UTC becomes 12:00 on a till at UTC+3.
    co_return QDateTime::fromString(*since, Qt::ISODateWithMs).toLocalTime();
}

} // namespace

// One object for the whole program, built on the first call. The reference lets wiring code fill
// the same seams that the screen reads.
TillScreenSeams &tillScreenSeams()
{
    static TillScreenSeams seams;
    return seams;
}

// Takes 32% of the width, cut to whole pixels and held between 360 and 480. A width of 1000 gives
// 320 and so 360, 1280 gives 409, and 1600 gives 512 and so 480.
int TillScreen::panelWidth(int width)
{
    return std::clamp(int(0.32 * width), 360, 480);
}

// The session is made in the initialiser list because buildAppBar already reads its user and
// service client. The widgets follow, and the session is connected and started last, since
// showState touches the bars, the board and the promotions.
TillScreen::TillScreen(ServiceClient api, RosterUser user, TillOpening opening, QWidget *parent)
    : QWidget(parent)
    , m_session(new TillSession(std::move(api), std::move(user), std::move(opening), this))
{
    setObjectName(QStringLiteral("till"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildAppBar();
    column->addWidget(m_appBar);

    m_body = new TillBody(this);
    // The children of the body are placed by hand in layoutBody and not by a layout, so its
    // resizes have to be caught in eventFilter.
    m_body->installEventFilter(this);
    column->addWidget(m_body, 1);

    m_noMenu = new QWidget(m_body);
    auto *noMenu = new QVBoxLayout(m_noMenu);
    m_spinner = new OfficeSpinner(palette::accent, 36, 3, m_noMenu);
    m_offlineText = plainLabel(QString(), 17, 500, palette::tillSecondary, m_noMenu);
    m_offlineText->setAlignment(Qt::AlignCenter);
    m_offlineText->setWordWrap(true);
    noMenu->addStretch();
    noMenu->addWidget(m_spinner, 0, Qt::AlignCenter);
    noMenu->addWidget(m_offlineText);
    noMenu->addStretch();

    // The order panel fills this column; the promotions strip heads it.
    m_panel = new QWidget(m_body);
    m_panel->setObjectName(QStringLiteral("tillPanel"));
    auto *panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(12, 12, 12, 0);
    m_promos = new PromoStrip(QColor::fromRgba(palette::tillPage), m_panel);
    panel->addWidget(m_promos);
    panel->addStretch();
    QPointer<TillScreen> self(this);
    m_promos->setOnApply([self](const MenuPromotion &promotion) {
        if (!self)
            return;
        // The pricing context is read at the tap, not when the screen is built. One promotion may
        // give several lines, and they go through add one by one.
        for (const OrderLine &line : manualPromotionLines(promotion, PricingContext::current()))
            self->add(line);
    });

    m_divider = new QWidget(m_body);
    // A plain child widget doesn't fill its background by default; without this the line colour
    // set below would not show.
    m_divider->setAutoFillBackground(true);
    QPalette line = m_divider->palette();
    line.setColor(QPalette::Window, QColor::fromRgba(palette::tillOutline));
    m_divider->setPalette(line);

    BoardCallbacks callbacks;
    callbacks.chooseGroup = [self](const QString &id) {
        if (self)
            self->m_session->chooseGroup(id);
    };
    callbacks.chooseSubgroup = [self](const std::optional<QString> &id) {
        if (self)
            self->m_session->chooseSubgroup(id);
    };
    callbacks.chooseHeading = [self](const QString &id) {
        if (self)
            self->m_session->chooseHeading(id);
    };
    callbacks.search = [self](const QString &text) {
        if (self)
            self->onQuery(text);
    };
    callbacks.tapProduct = [self](const MenuProduct &product) {
        if (self)
            self->tapProduct(product);
    };
    // Taking a product off the order is line editing's removal with undo.
    callbacks.clearProduct = [](const QString &) {};
    m_board = new ProductBoard(std::move(callbacks), m_body);

    // The bottom bar fills this slot.
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("tillBar"));
    column->addWidget(m_bar);

    // A language change needs showState as well as the fixed label, because the board and
    // promotion data are built for the current language.
    bindTexts(this, [this] {
        m_offlineText->setText(l().noMenuOffline);
        showState();
    });

    TillSession &session = *m_session;
    PersonalShiftPort port;
    // The choice between the seam and the summary is made once, here, so a seam filled after the
    // screen is built has no effect on it. runFlow below looks its action up at each run.
    port.openSince =
        tillScreenSeams().personalOpenSince ? tillScreenSeams().personalOpenSince : summaryOpenSince;
    port.runFlow = [self](RosterUser user) -> QCoro::Task<> {
        const auto &action = tillScreenSeams().personalShiftAction;
        if (self && action)
            co_await action(self, self->m_session->api(), std::move(user));
    };
    // The port and the connection are in place before start, so a change reported during start
    // reaches the screen. The direct showState call at the end draws the first state without
    // waiting for a signal.
    session.setPersonalShiftPort(std::move(port));
    connect(&session, &TillSession::changed, this, &TillScreen::showState);
    session.start();
    // Installed on the application so that scanner keys are seen whichever widget has the focus.
    qApp->installEventFilter(this);
    showState();
}

TillScreen::~TillScreen()
{
    // Taken off first, so that no key reaches a screen that is being torn down. The session is a
    // child object and outlives this body, which is why it is also disconnected by hand: a late
    // changed must not call showState on a half-destroyed screen.
    qApp->removeEventFilter(this);
    if (const auto &idle = customerDisplay().showIdle)
        idle();
    // The session's listeners go with it; the toast it left goes too.
    m_session->disconnect(this);
    if (ToastHost *host = ToastHost::of(this)) {
        if (VelkToast *current = host->current())
            current->dismiss();
    }
}

void TillScreen::buildAppBar()
{
    QPointer<TillScreen> self(this);
    auto *chip = new PersonalShiftChip;
    m_personalChip = chip;
    connect(chip, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->m_session->ensurePersonalShift();
    });

    const TillScreenSeams &seams = tillScreenSeams();
    // Without the seam a spacer of zero width takes the slot, so the action list below keeps the
    // same shape either way.
    m_envelope =
        seams.messagesEnvelope ? seams.messagesEnvelope(m_session->api(), m_session->user()) : gap(0);
    auto *settings = barIcon(kTextFields, nullptr);
    connect(settings, &QAbstractButton::clicked, this, [self] {
        if (self && tillScreenSeams().showScreenSettings)
            tillScreenSeams().showScreenSettings(self);
    });
    auto *support = barIcon(kSupport, nullptr);
    connect(support, &QAbstractButton::clicked, this, [self] {
        if (self)
            showSupportModal(self);
    });
    m_lockButton = barIcon(kit::icon::lock, nullptr);
    connect(m_lockButton, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->lock();
    });
    // Kept as members because resizeEvent closes them on a narrow screen; the unnamed gaps in the
    // list below keep their width.
    m_gaps = {gap(12), gap(12), gap(12), gap(12)};
    OfflineStore &store = OfflineStore::instance();
    m_appBar = officeAppBar(m_session->user().name,
                            {.actions = {chip, new ShiftStatusChip(store), new OfflineBadge(store), gap(4),
                                         new LanguageSwitcher, m_gaps[0], m_envelope, m_gaps[1], settings,
                                         m_gaps[2], support, m_gaps[3], m_lockButton, gap(12)}});
    bindTexts(m_appBar, [settings, support, lock = m_lockButton] {
        settings->setToolTip(l().screenSettings);
        support->setToolTip(l().support);
        lock->setToolTip(l().lock);
    });
}

// Redraws everything from the session and the menu and keeps no changes of its own, so it can be
// called at any time after the widgets exist.
void TillScreen::showState()
{
    const TillSession &session = *m_session;
    m_appBar->setTitle(session.user().name);
    m_personalChip->setVisible(session.personalShiftOpen() == false);

    const std::shared_ptr<const Menu> menu = TillSession::menu();
    if (!menu) {
        // layoutBody decides by m_boardMenu whether there is a menu, so dropping it brings up the
        // page with the spinner or the offline text.
        m_boardMenu.reset();
        const bool online = OfflineStore::instance().online();
        m_spinner->setVisible(online);
        m_offlineText->setVisible(!online);
    } else {
        // The snapshot is compared by identity, not content: the same menu object keeps its
        // BoardMenu through redraws, and a new one replaces it.
        if (!m_boardMenu || m_boardMenu->snapshot() != menu)
            m_boardMenu = BoardMenu::of(menu);
        const QString language = currentLanguage();
        m_board->setData(boardView(m_boardMenu, session.board(), language), session.board().searchQuery,
                         session.counts());
        m_promos->setData(session.active(), menu->promotions, menu->products, language);
    }
    m_bar->setVisible(menu != nullptr);
    // Comes last because it reads the m_boardMenu settled above.
    layoutBody();
}

void TillScreen::layoutBody()
{
    const bool hasMenu = m_boardMenu != nullptr;
    const QRect area = m_body->rect();
    m_noMenu->setVisible(!hasMenu);
    m_panel->setVisible(hasMenu && isWide(area.width()));
    // isVisibleTo tells whether the panel would show once the screen does. isVisible would be
    // false before the first show and leave the divider hidden.
    m_divider->setVisible(m_panel->isVisibleTo(this));
    m_board->setVisible(hasMenu);
    if (!hasMenu) {
        m_noMenu->setGeometry(area);
        return;
    }
    // A narrow body has no order panel, and the board takes all of it.
    if (!isWide(area.width())) {
        m_board->setGeometry(area);
        return;
    }
    const int panel = panelWidth(area.width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect panelRect(0, 0, panel, area.height());
    const QRect dividerRect(panel, 0, 1, area.height());
    // In an area 1280 wide the panel takes 0 to 408, the divider is at 409, and the board starts
    // at 410 with 870 pixels.
    const QRect boardRect(panel + 1, 0, area.width() - panel - 1, area.height());
    const auto place = [&](QWidget *widget, QRect rect) {
        // Mirrors the rectangle for right-to-left languages. QRect::right() is the last pixel
        // inside, hence the extra 1: the panel ending at 408 in a width of 1280 moves to 871 and
        // ends at 1279.
        if (rtl)
            rect.moveLeft(area.width() - rect.right() - 1);
        widget->setGeometry(rect);
    };
    place(m_panel, panelRect);
    place(m_divider, dividerRect);
    place(m_board, boardRect);
}

void TillScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The gaps between the icons close below 600 pixels to leave room for the actions: 600 gives
    // 12, 599 gives 0.
    const int between = width() >= 600 ? 12 : 0;
    for (QWidget *spacer : std::as_const(m_gaps))
        spacer->setFixedWidth(between);
}

void TillScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first show publishes to the customer display, and later shows don't repeat it. The
    // queued call runs from the event loop, after the show event has been handled.
    if (!m_published) {
        m_published = true;
        QPointer<TillScreen> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->m_session->publishDisplay();
            },
            Qt::QueuedConnection);
    }
}

void TillScreen::toast(const QString &text, bool error, const QString &actionLabel,
                       std::function<void()> onAction)
{
    const int screen = window() ? window()->width() : width();
    // On a wide window the left margin clears the order panel, so the toast lies over the board:
    // at 1280 it is 409 + 16 = 425.
    const QMargins margin =
        isWide(screen) ? QMargins(panelWidth(screen) + 16, 0, 16, 12) : QMargins(12, 0, 12, 12);
    ToastOptions options;
    // The label is used only together with an action; a label passed alone is dropped.
    if (onAction) {
        options.actionLabel = actionLabel;
        options.onAction = std::move(onAction);
    }
    options.margin = margin;
    showVelkToast(this, text, error ? ToastKind::Error : ToastKind::Success, std::move(options));
}

// Takes the product by value because the coroutine outlives the caller's reference while a dialog
// is open. The steps run in order: stop list, missing ingredients, options, weight, then add.
// Closing a question without an answer ends the coroutine with the order untouched.
QCoro::Task<> TillScreen::tapProduct(MenuProduct product, std::optional<double> weight)
{
    QPointer<TillScreen> self(this);
    if (m_session->isStopped(product.id)) {
        toast(fmt(l().stoppedProduct, {{u"name"_s, product.label()}}), true);
        co_return;
    }
    std::optional<QString> note;
    QStringList excluded;
    if (!product.missingComponents.isEmpty()) {
        QStringList names;
        for (const MissingComponent &component : std::as_const(product.missingComponents)) {
            // The names serve the question and the note, while the ids go into the line as its
            // excluded components.
            names.append(component.name);
            excluded.append(component.id);
        }
        const QString joined = names.join(u", "_s);
        ConfirmRequest question;
        question.title = l().missingIngredientTitle;
        question.message = fmt(l().missingIngredientText, {{u"names"_s, joined}});
        question.confirmLabel = l().missingIngredientConfirm;
        const bool yes = co_await confirmAction(this, std::move(question));
        // self is tested first: after the wait the screen may be gone, and then even m_session
        // can't be read.
        if (!self || !yes)
            co_return;
        note = fmt(l().withoutNote, {{u"names"_s, joined}});
    }
    // The click sounds once the product is accepted, so a stopped product or a declined question
    // makes none.
    TapSound::instance().click();
    std::optional<ProductVariant> variant;
    QList<ModifierOption> modifiers;
    if (product.needsChoice()) {
        const std::optional<ProductChoice> chosen = co_await pickProductOptions(this, product);
        if (!self || !chosen)
            co_return;
        variant = chosen->variant;
        modifiers = chosen->modifiers;
    }
    OrderLine line = m_session->makeLine(product, variant, modifiers, note, excluded);
    if (product.soldByWeight) {
        // A scan or search match may bring the weight with it; the dialog opens when it doesn't.
        // The price shown there is the line's override if it has one, otherwise its base unit
        // price.
        if (!weight) {
            weight = co_await readWeight(product, line.priceOverride.value_or(line.baseUnitPrice()));
            if (!self || !weight)
                co_return;
        }
        line.weight = weight;
    }
    add(line);
}

void TillScreen::add(const OrderLine &line)
{
    if (!m_session->add(line))
        m_session->ensurePersonalShift(); // the line is dropped; the cashier taps again once clocked in
}

// initial is empty for a new line and holds the present weight when reweigh calls.
QCoro::Task<std::optional<double>> TillScreen::readWeight(MenuProduct product, qint64 unitPrice,
                                                          std::optional<double> initial)
{
    // Built before the wait: a braced list inside a co_await trips the compiler.
    const QString title = fmt(l().weightTitle, {{u"name"_s, product.label()}});
    co_return co_await pickWeight(this, initial, title, saleUnit(product.unit), unitPrice);
}

QCoro::Task<> TillScreen::reweigh(QString lineId)
{
    QPointer<TillScreen> self(this);
    const QList<OrderLine> &lines = m_session->active().lines;
    const auto found =
        std::find_if(lines.begin(), lines.end(), [&](const OrderLine &l) { return l.id == lineId; });
    if (found == lines.end())
        co_return;
    // Copied before the wait, since the order's lines may change while the dialog is open. For the
    // same reason the result is stored by line id and not by position.
    const OrderLine line = *found;
    const std::optional<double> weight =
        co_await readWeight(line.product, line.priceOverride.value_or(line.baseUnitPrice()), line.weight);
    if (!self || !weight)
        co_return;
    m_session->setWeight(lineId, *weight);
}

QCoro::Task<> TillScreen::lock()
{
    QPointer<TillScreen> self(this);
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    // The till stays in place under the unlock screen with its session and order. No user in the
    // answer leaves the current one acting.
    const std::optional<RosterUser> user =
        co_await navigator->push<RosterUser>(makeUnlockScreen(m_session->api().locationId));
    if (!self || !user)
        co_return;
    m_session->changeUser(*user);
}

// The session takes the text first and answers a match when it stands for a product to ring up at
// once. The returned task is not awaited: a QCoro task starts running when called and goes on
// without its handle.
void TillScreen::onQuery(const QString &text)
{
    if (const std::optional<ScanMatch> match = m_session->query(text))
        tapProduct(match->product, match->weight);
}

void TillScreen::scanned(const QString &code)
{
    // Holding the shared pointer keeps this menu snapshot alive while resolveScan works on the raw
    // one.
    const std::shared_ptr<const Menu> menu = TillSession::menu();
    if (const std::optional<ScanMatch> match = resolveScan(menu.get(), code))
        tapProduct(match->product, match->weight);
    else
        toast(fmt(barcodeL().notFound, {{QStringLiteral("code"), code}}), true);
}

bool TillScreen::typingInField() const
{
    // Walks up through the parents because the focus may sit on a widget inside the editor.
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
            qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
    }
    return false;
}

// Feeds typed characters to the session, which gathers them into a scan until Enter. True swallows
// the event, and that happens only for an Enter that completed a code; other keys go on to their
// widgets. For 4, 6, 0 and Enter, scanKey gets three texts and scanEnter then decides whether they
// were a scan.
bool TillScreen::onHardwareKey(QKeyEvent *event)
{
    // A key held down repeats itself, and those repeats must not be added to a code.
    if (event->isAutoRepeat())
        return false;
    const Navigator *navigator = Navigator::of(this);
    // Keys are left alone while another screen lies on top, the till is hidden or the cashier is
    // typing in a field.
    if (!navigator || navigator->top() != this || !isVisible() || typingInField())
        return false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const std::optional<QString> code = m_session->scanEnter();
        // With no code gathered, Enter keeps its usual meaning for the focused widget.
        if (!code)
            return false;
        scanned(*code);
        return true;
    }
    m_session->scanKey(event->text());
    return false;
}

bool TillScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is not consumed, so the body still handles it itself.
    if (watched == m_body && event->type() == QEvent::Resize)
        layoutBody();
    // Every key from the keyboard reaches its window first, once; the
    // widgets' own deliveries of it are not counted again.
    if (event->type() == QEvent::KeyPress && watched->isWindowType())
        return onHardwareKey(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

} // namespace velk::inline ui
