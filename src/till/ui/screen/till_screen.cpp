/*
 * Runs a sale on the till's main screen: the product board, the order panel beside it in a wide
 * window, the bars and the dialogs that change an order. The session holds the order and the
 * choices; callbacks and coroutines here write into it, its changed signal runs showState(), and
 * that refills just the widgets whose inputs differ. Taps, search text and keyboard scans meet in
 * tapProduct(), which asks its questions and ends in add(). Dialogs are awaited, so anything may
 * have happened meanwhile: a coroutine that touches the screen after a wait checks a QPointer to
 * it first, and lines are found again by id.
 */
#include "till/ui/screen/till_screen.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/service/shift_requests.h"
#include "core/signed_in_user.h"
#include "core/tap_sound.h"
#include "i18n/barcode_l.h"
#include "i18n/current_language.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/language_switcher.h"
#include "kit/leave_question.h"
#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_spinner.h"
#include "kit/offline_badge.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/shift_status_chip.h"
#include "kit/theme.h"
#include "kit/till/screen_settings.h"
#include "kit/toast_handle.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"
#include "sync/outbox.h"
#include "till/board/board_menu.h"
#include "till/board/board_view.h"
#include "till/order/order_choice_texts.h"
#include "till/order/order_panel_view.h"
#include "till/order/promotions.h"
#include "till/session/customer_display_seam.h"
#include "till/session/till_session.h"
#include "till/ui/board/product_board.h"
#include "till/ui/dialogs/till_dialogs.h"
#include "till/ui/forms/till_forms.h"
#include "till/ui/order/order_panel.h"
#include "till/ui/order/product_options_dialog.h"
#include "till/ui/screen/personal_shift_chip.h"
#include "till/ui/screen/sale_roads.h"
#include "till/ui/screen/till_screen_flows.h"
#include "till/ui/screen/till_screen_seams.h"
#include "till/ui/shift/personal_shift_action.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velk::till {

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

// A widget of fixed width instead of layout spacing lets one gap in a row be changed with
// setFixedWidth() without moving the others. It has no parent until a row takes it in.
QWidget *gap(int width)
{
    auto *spacer = new QWidget;
    spacer->setFixedSize(width, 1);
    return spacer;
}

} // namespace

// Takes 32 percent of the width, cut to a whole pixel, and holds it between 360 and 480. A width
// of 1000 gives 320 and so 360, 1280 gives 409, and 1600 gives 512 and so 480. Both layoutBody()
// and toast() use it, so the toast's margin follows the panel's width.
int TillScreen::panelWidth(int width)
{
    return std::clamp(int(0.32 * width), 360, 480);
}

// The session is made in the initialiser list because buildAppBar(), called in the body, already
// reads its user and its api. The rest is built in an order that leaves the widgets showState()
// fills in place before the session is started.
TillScreen::TillScreen(TillContext context, ServiceClient api, RosterUser user, TillOpening opening,
                       QWidget *parent)
    : QWidget(parent)
    , m_session(
          new TillSession(std::move(context), std::move(api), std::move(user), std::move(opening), this))
    , m_roads(new SaleRoads(*this))
{
    setObjectName(QStringLiteral("till"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildAppBar();
    column->addWidget(m_appBar);

    m_body = new TillBody(this);
    // The panel, divider and board are placed by hand and not by a layout, so something has to
    // notice when the body changes size. The filter does: eventFilter() calls layoutBody() on the
    // body's own resize, when its new rectangle is known.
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

    // The callbacks below are kept by other objects and may be called late, so they hold this
    // guarded pointer and not the bare this. Once the screen is destroyed it reads as null and the
    // call does nothing.
    QPointer<TillScreen> self(this);
    m_orderPanel = buildPanel(m_body);

    m_divider = new QWidget(m_body);
    // A plain QWidget paints no background of its own; with auto fill it paints the Window colour
    // of its palette, which is set just below.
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
    callbacks.clearProduct = [self](const QString &productId) {
        if (!self)
            return;
        // The lines are copied out first, so the removal does not change the list while it is
        // being walked. A product may stand on several lines, for instance with different
        // modifiers, and all of them go in one removal with one undo.
        QList<OrderLine> lines;
        for (const OrderLine &line : self->m_session->active().lines) {
            if (line.product.id == productId)
                lines.append(line);
        }
        self->removeWithUndo(lines);
    };
    m_board = new ProductBoard(std::move(callbacks), m_body);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("tillBar"));
    column->addWidget(m_bar);
    buildBottomBar();

    // The language switch has to reach more than the text set here: showState() compares the
    // current language with the one last shown and refills the board and the panels when they
    // differ.
    bindTexts(this, [this] {
        m_offlineText->setText(l().noMenuOffline);
        showState();
    });

    TillSession &session = *m_session;
    PersonalShiftPort port;
    port.openSince = [](ServiceClient api, RosterUser user) {
        return tillScreenFlows().personalOpenSince(std::move(api), std::move(user));
    };
    // The session reads the shift again after the flow: nothing to do on its
    // success here.
    port.runFlow = [self](RosterUser user) -> QCoro::Task<> {
        if (!self)
            co_return;
        co_await tillScreenFlows().personalShiftAction(self, self->m_session->api(), std::move(user));
    };
    // The port, the two connections and the leave question are set up before start(), so a change
    // or trouble the session reports while starting already finds its listener.
    session.setPersonalShiftPort(std::move(port));
    connect(&session, &TillSession::changed, this, &TillScreen::showState);
    connect(&session, &TillSession::holdTrouble, this, [this](const QString &text) { toast(text, true); });
    m_leave = new LeaveQuestion(
        this, [this] { return m_session->unheldParkedCount() > 0; }, [this] { return askLeave(); });
    session.start();
    // Filtering the whole application lets a barcode scanner that types like a keyboard be heard
    // whichever widget has the focus. onHardwareKey() then narrows this down to the times when
    // this screen is the one in use.
    qApp->installEventFilter(this);
    showState();
    // Sales a damaged queue could not give back: said once, when the till is
    // on the screen to say it.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            if (const QString notice = OfflineStore::instance().outbox().takeSetAsideNotice();
                !notice.isEmpty())
                self->toast(notice, true);
        },
        Qt::QueuedConnection);
}

// This body runs before the base class deletes the child objects, so the session is still there to
// be disconnected. Were it left connected, a signal sent while it is torn down could call into a
// screen that is already half gone.
TillScreen::~TillScreen()
{
    qApp->removeEventFilter(this);
    if (CustomerDisplaySeam *display = customerDisplay())
        display->showIdle();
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

    // The support modal and the lock's PIN screen are other areas', reached
    // through the seams: without them both buttons are drawn disabled.
    TillScreenSeams *seams = tillScreenSeams();
    m_envelope = makeEnvelope();
    auto *settings = barIcon(kTextFields, nullptr);
    connect(settings, &QAbstractButton::clicked, this, [self] {
        if (self)
            showScreenSettings(self);
    });
    auto *support = barIcon(kSupport, nullptr);
    // Whether the button is enabled is settled once, here. The click asks for the seams again
    // instead of keeping this pointer, so it does nothing if they are gone by then; lock() looks
    // them up afresh in the same way.
    support->setEnabled(seams != nullptr);
    connect(support, &QAbstractButton::clicked, this, [self] {
        if (TillScreenSeams *seams = tillScreenSeams(); self && seams)
            seams->showSupport(self);
    });
    m_lockButton = barIcon(kit::icon::lock, nullptr);
    m_lockButton->setEnabled(seams != nullptr);
    connect(m_lockButton, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->lock();
    });
    // These four gaps are kept because resizeEvent() sets them to 0 when the screen is narrower
    // than 600 and to 12 from 600 up. The gaps of 4 and 12 made inside the list below keep their
    // width.
    m_gaps = {gap(12), gap(12), gap(12), gap(12)};
    const StoreStatus &status = OfflineStoreStatus::of(OfflineStore::instance());
    m_appBar = officeAppBar(m_session->user().name,
                            {.actions = {chip, new ShiftStatusChip(status), new OfflineBadge(status), gap(4),
                                         new LanguageSwitcher, m_gaps[0], m_envelope, m_gaps[1], settings,
                                         m_gaps[2], support, m_gaps[3], m_lockButton, gap(12)}});
    bindTexts(m_appBar, [settings, support, lock = m_lockButton] {
        settings->setToolTip(l().screenSettings);
        support->setToolTip(l().support);
        lock->setToolTip(l().lock);
    });
}

// Does not return null: with no seams, or when they give no envelope, a gap of zero width stands
// in. The row thus has a widget at this place that handOver() can later swap for a real envelope.
// Narrowness is judged at the moment of making, and without a navigator the window counts as wide.
QWidget *TillScreen::makeEnvelope() const
{
    TillScreenSeams *seams = tillScreenSeams();
    // A narrow window keeps the envelope only while something is unread.
    const Navigator *navigator = Navigator::of(this);
    const bool narrow = navigator && navigator->width() < 600;
    QWidget *envelope =
        seams ? seams->messagesEnvelope(m_session->api(), m_session->user(), narrow) : nullptr;
    return envelope ? envelope : gap(0);
}

// Gives the till to a different user. The session must change first, because makeEnvelope() reads
// the user from it and would otherwise build the envelope for the previous one.
void TillScreen::handOver(const RosterUser &user)
{
    m_session->changeUser(user);
    setSignedInUser(user);
    // The envelope opens the messages of the user it was made for.
    QWidget *envelope = makeEnvelope();
    QLayout *row = m_envelope->parentWidget() ? m_envelope->parentWidget()->layout() : nullptr;
    // replaceWidget() hands back the layout item that held the old widget and leaves both the item
    // and the widget to the caller, hence the two deletes. It returns null when the old envelope
    // is not in the row; then the new one is dropped and the old one stays in use.
    if (QLayoutItem *old = row ? row->replaceWidget(m_envelope, envelope) : nullptr) {
        delete old;
        delete m_envelope;
        m_envelope = envelope;
    } else {
        delete envelope;
    }
    // The pages under the till were opened for whoever sat here before and
    // would go on acting for them: leaving the till goes to the new user's
    // start screen instead (back()).
    m_handedOver = true;
}

// Brings the screen in line with the session and may be called at any time, as it compares before
// it refills. It serves the session's changed signal, the language binding and the end of the
// constructor.
void TillScreen::showState()
{
    const TillSession &session = *m_session;
    m_appBar->setTitle(session.user().name);
    m_personalChip->setVisible(session.personalShiftOpen() == false);

    const std::shared_ptr<const Menu> menu = m_session->menu();
    if (!menu) {
        // layoutBody() takes an empty m_boardMenu to mean that there is nothing to sell from, so
        // clearing it is what switches the body to the spinner or the offline text. It also forces
        // a full refill when a menu comes.
        m_boardMenu.reset();
        const bool online = OfflineStore::instance().online();
        m_spinner->setVisible(online);
        m_offlineText->setVisible(!online);
    } else {
        const QString language = currentLanguage();
        // The board is refilled when it has no menu yet, or when the menu snapshot, the board
        // inputs or the language differ from those last shown. Adding a line to the order changes
        // none of these, so the call ends in setCounts() and the board's tiles are not set again.
        if (!m_boardMenu || m_boardMenu->snapshot() != menu || m_boardInputs != session.board() ||
            m_boardLanguage != language) {
            // Snapshots are compared by identity, not by content. A new search text or language
            // reuses the BoardMenu already made, and another snapshot replaces it.
            if (!m_boardMenu || m_boardMenu->snapshot() != menu)
                m_boardMenu = BoardMenu::of(menu);
            m_boardInputs = session.board();
            m_boardLanguage = language;
            m_board->setData(boardView(m_boardMenu, m_boardInputs, language), m_boardInputs.searchQuery,
                             session.counts());
        } else {
            m_board->setCounts(session.counts());
        }
        // A change of the board alone leaves the order's panels as they are.
        if (m_panelRevision != session.orderRevision() || m_panelLanguage != language || !m_panelMenu ||
            m_panelMenu != menu.get()) {
            m_panelRevision = session.orderRevision();
            m_panelLanguage = language;
            // Just the menu's address is kept, to be compared on the next call. Together with the
            // order's revision and the language it decides whether the panels are filled again.
            m_panelMenu = menu.get();
            fillPanel(*m_orderPanel, *menu);
            if (m_checkPanel)
                fillPanel(*m_checkPanel, *menu);
        }
    }
    m_bar->setVisible(menu != nullptr);
    showBar();
    // Comes last because it reads m_boardMenu, which the branches above have just set or cleared.
    layoutBody();
}

void TillScreen::fillPanel(OrderPanel &panel, const Menu &menu)
{
    const TillSession &session = *m_session;
    const QString language = currentLanguage();
    // The inputs point at the session's active order and do not copy it, so the view is built and
    // handed over within this call, before the order can change. The table picker is offered only
    // with the seams present, and loyalty only when the menu's bonus percent is above zero.
    OrderPanelView::Inputs inputs{.order = &session.active(),
                                  .currency = menu.currency,
                                  .cashierName = session.user().name,
                                  .selectedLine = session.selectedLine(),
                                  .currentGuest = session.currentGuest(),
                                  .currentCourse = session.currentCourse(),
                                  .hasTables = !menu.tables.isEmpty(),
                                  .tablePicker = tillScreenSeams() != nullptr,
                                  .loyaltyOn = menu.loyalty.bonusPercent > 0,
                                  .aggregators = menu.aggregators,
                                  .language = language};
    panel.setData(OrderPanelView::of(inputs), session.active(), menu.promotions, menu, language);
}

// Shows one of three arrangements: the no-menu page over the whole body, the board alone when the
// body is not wide, or panel, divider and board side by side. Visibility is set before the early
// returns, so widgets left over from another arrangement are hidden in each case.
void TillScreen::layoutBody()
{
    const bool hasMenu = m_boardMenu != nullptr;
    const QRect area = m_body->rect();
    m_noMenu->setVisible(!hasMenu);
    m_orderPanel->setVisible(hasMenu && isWide(area.width()));
    // isVisibleTo() tells whether the panel would show if the screen did. isVisible() would be
    // false while the screen itself is not shown yet, as when the constructor first comes through
    // here, and the divider would be hidden with it.
    m_divider->setVisible(m_orderPanel->isVisibleTo(this));
    m_board->setVisible(hasMenu);
    if (!hasMenu) {
        m_noMenu->setGeometry(area);
        return;
    }
    if (!isWide(area.width())) {
        m_board->setGeometry(area);
        return;
    }
    const int panel = panelWidth(area.width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect panelRect(0, 0, panel, area.height());
    const QRect dividerRect(panel, 0, 1, area.height());
    const QRect boardRect(panel + 1, 0, area.width() - panel - 1, area.height());
    // The rectangles are worked out for left to right and mirrored here. In a body 1280 wide the
    // panel takes 0 to 408, the divider 409 and the board the 870 pixels from 410. Mirrored, the
    // board starts at 0, the divider at 870 and the panel at 871. QRect::right() is the last pixel
    // inside the rectangle, which is why 1 is taken off.
    const auto place = [&](QWidget *widget, QRect rect) {
        if (rtl)
            rect.moveLeft(area.width() - rect.right() - 1);
        widget->setGeometry(rect);
    };
    place(m_orderPanel, panelRect);
    place(m_divider, dividerRect);
    place(m_board, boardRect);
}

void TillScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int between = width() >= 600 ? 12 : 0;
    for (QWidget *spacer : std::as_const(m_gaps))
        spacer->setFixedWidth(between);
}

void TillScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event comes again whenever the screen is hidden and shown, but the display is
    // published on the first one alone. The flag is set before the call is queued, so a second
    // show event in between cannot queue another. Queuing lets the showing finish first.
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
    // The margin is reckoned from the window and not from this widget. In a wide window the toast
    // is kept clear of the order panel: at 1280 the left margin is 409 + 16 = 425 and the right
    // one 16. Otherwise it has 12 at both sides.
    const int screen = window() ? window()->width() : width();
    const QMargins margin =
        isWide(screen) ? QMargins(panelWidth(screen) + 16, 0, 16, 12) : QMargins(12, 0, 12, 12);
    ToastOptions options;
    if (onAction) {
        options.actionLabel = actionLabel;
        options.onAction = std::move(onAction);
    }
    options.margin = margin;
    showVelkToast(this, text, error ? ToastKind::Error : ToastKind::Success, std::move(options));
}

// Takes a product from a tap or a scan to a line of the order, asking in turn about missing
// ingredients, options and weight. Giving up any question ends it with the order untouched, since
// nothing is added before the last step. The arguments are values because the coroutine goes on
// after the caller has returned and its own objects are gone.
QCoro::Task<> TillScreen::tapProduct(MenuProduct product, std::optional<double> weight)
{
    QPointer<TillScreen> self(this);
    if (m_session->isStopped(product.id)) {
        toast(fmt(l().stoppedProduct, {{u"name"_s, product.label()}}), true);
        co_return;
    }
    // Agreeing to sell without the missing components leaves two traces on the line: their names
    // joined into a readable note, such as "onion, olives", and their ids in the excluded list.
    // Both stay empty when nothing is missing.
    std::optional<QString> note;
    QStringList excluded;
    if (!product.missingComponents.isEmpty()) {
        QStringList names;
        for (const MissingComponent &component : std::as_const(product.missingComponents)) {
            names.append(component.name);
            excluded.append(component.id);
        }
        const QString joined = names.join(u", "_s);
        ConfirmRequest question;
        question.title = l().missingIngredientTitle;
        question.message = fmt(l().missingIngredientText, {{u"names"_s, joined}});
        question.confirmLabel = l().missingIngredientConfirm;
        const bool yes = co_await confirmAction(this, std::move(question));
        if (!self || !yes)
            co_return;
        note = fmt(l().withoutNote, {{u"names"_s, joined}});
    }
    TapSound::instance().click();
    std::optional<ProductVariant> variant;
    QList<ModifierOption> modifiers;
    if (product.needsChoice()) {
        const ProductOptionsView::Pricing pricing = sessionPricing();
        const std::optional<ProductChoice> chosen = co_await pickProductOptions(this, pricing, product);
        if (!self || !chosen)
            co_return;
        variant = chosen->variant;
        modifiers = chosen->modifiers;
    }
    // The line is made before the weight is asked for, because the price shown in the weight
    // dialog depends on the variant and modifiers just chosen, or on the line's own override. A
    // weight read from the barcode is taken as it is and the dialog is skipped.
    OrderLine line = m_session->makeLine(product, variant, modifiers, note, excluded);
    if (product.soldByWeight) {
        if (!weight) {
            weight = co_await readWeight(product, line.priceOverride.value_or(line.baseUnitPrice()));
            if (!self || !weight)
                co_return;
        }
        line.weight = weight;
    }
    // Not awaited: add() carries on by itself if it has to ask about the personal shift, and this
    // coroutine is finished either way.
    add({line});
}

// The common way in for tapped products and promotions. Unless the personal shift is reported
// closed there is no wait, and the lines are in the order when the call returns. Taking the list
// by value keeps it alive through the question.
QCoro::Task<> TillScreen::add(QList<OrderLine> lines)
{
    if (m_session->personalShiftOpen() == false) {
        // The question comes first; the tap that raised it counts once the
        // answer lets the sale go on.
        QPointer<TillScreen> self(this);
        const bool mayGoOn = co_await m_session->ensurePersonalShift();
        // The waiting lines are dropped, not kept for later, when the answer is no, when the till
        // has been destroyed, or when it is no longer the page shown.
        if (!self || !mayGoOn || !Navigator::isShown(this))
            co_return;
    }
    for (const OrderLine &line : std::as_const(lines))
        m_session->add(line);
}

// Shared by a new line, which starts with no weight, and by reweigh(), which starts from the
// present one. An empty result means the dialog was given up, and both callers then leave the
// order as it was.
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
    // A copy, since the reference into the session's lines may not outlive the wait. The new
    // weight is written by id afterwards, so it does not depend on the line keeping its position.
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
    TillScreenSeams *seams = tillScreenSeams();
    if (!navigator || !seams)
        co_return;
    // The unlock page is pushed over the till and its result is whoever unlocked it. An empty
    // result changes nothing.
    const std::optional<RosterUser> user =
        co_await navigator->push<RosterUser>(seams->unlockScreen(m_session->api().locationId));
    if (!self || !user)
        co_return;
    // The same person gets the user record refreshed but not the envelope or m_handedOver, so
    // leaving the till later still returns to the pages beneath it. A different id goes through
    // handOver(), which sets both.
    if (user->id == m_session->user().id) {
        // The same user carries on where they were, the pages under the till
        // as they stand.
        m_session->changeUser(*user);
        setSignedInUser(*user);
        co_return;
    }
    handOver(*user);
}

QWidget *TillScreen::panelSlot() const
{
    return m_orderPanel;
}

// Builds an order panel whose controls drive this screen and its session. The actions know nothing
// of the panel they belong to, so more than one panel can be built this way and all of them edit
// the same order.
OrderPanel *TillScreen::buildPanel(QWidget *parent)
{
    QPointer<TillScreen> self(this);
    // A control calls the till without waiting for it.
    const auto on = [self](auto method) {
        return [self, method] {
            if (self)
                (self.data()->*method)();
        };
    };
    OrderPanelActions actions;
    actions.applyPromotion = [self](const MenuPromotion &promotion) {
        if (self)
            self->applyPromotion(promotion);
    };
    actions.tapLine = [self](const QString &lineId) {
        if (self)
            self->m_session->toggleLine(lineId);
    };
    actions.selectGuest = [self](int guest) {
        if (self)
            self->m_session->selectGuest(guest);
    };
    actions.removeGuest = [self](int guest) {
        if (!self)
            return;
        // A returned text is the session's reason for not removing the guest; an empty result
        // means there is nothing to tell. split() reports its refusal in the same way.
        if (const std::optional<QString> refusal = self->m_session->removeGuest(guest))
            self->toast(*refusal);
    };
    actions.addGuest = [self] {
        if (self)
            self->m_session->addGuest();
    };
    actions.setChannel = [self](const std::optional<QString> &key) {
        if (self)
            self->m_session->setChannel(key);
    };
    actions.guestCount = on(&TillScreen::guestCount);
    actions.pickCourse = on(&TillScreen::pickCourse);
    actions.pickTable = on(&TillScreen::pickTable);
    actions.loyalty = on(&TillScreen::loyalty);
    actions.mix = on(&TillScreen::mix);
    actions.discount = on(&TillScreen::discount);
    actions.clearOrder = on(&TillScreen::clearOrder);
    actions.inc = on(&TillScreen::inc);
    actions.dec = on(&TillScreen::dec);
    actions.setQty = on(&TillScreen::setQty);
    actions.split = on(&TillScreen::split);
    actions.lineMenu = on(&TillScreen::lineMenu);
    actions.deleteLine = on(&TillScreen::deleteLine);
    actions.hold = [self] {
        if (self)
            self->m_session->park();
    };
    return new OrderPanel(std::move(actions), parent);
}

// Goes through add() and not straight to the session, so a promotion raises the personal shift
// question just as a tapped product does.
void TillScreen::applyPromotion(const MenuPromotion &promotion)
{
    add(manualPromotionLines(promotion, m_session->pricing()));
}

// ---- order settings ----

QCoro::Task<> TillScreen::pickTable()
{
    QPointer<TillScreen> self(this);
    TillScreenSeams *seams = tillScreenSeams();
    if (!seams)
        co_return;
    const std::optional<TablePick> pick =
        co_await seams->pickTable(this, m_session->user().id, m_session->active().table);
    if (!self || !pick)
        co_return;
    m_session->setTable(*pick);
}

QCoro::Task<> TillScreen::loyalty()
{
    QPointer<TillScreen> self(this);
    const std::shared_ptr<const Menu> menu = m_session->menu();
    if (!menu)
        co_return;
    // With a customer already on the order, option 1 takes them off and ends here, while option 0
    // falls through to the same picker a first choice uses. Giving up the picker then keeps the
    // present customer.
    if (m_session->active().customer) {
        const QList<int> options = {0, 1};
        const std::optional<int> chosen = co_await pickOption(
            this, [](int option) { return option == 0 ? l().changeGuest : l().removeGuest; }, options,
            l().loyalty);
        if (!self || !chosen)
            co_return;
        if (*chosen == 1) {
            m_session->setCustomer(std::nullopt);
            co_return;
        }
    }
    std::optional<LoyaltyCustomer> customer;
    customer = co_await tillScreenFlows().pickCustomer(this, m_session->api(), menu->organizationId);
    if (!self || !customer)
        co_return;
    m_session->setCustomer(*customer);
}

QCoro::Task<> TillScreen::delivery()
{
    QPointer<TillScreen> self(this);
    const std::optional<DeliveryInfo> current = m_session->active().delivery;
    // Works as in loyalty(): option 1 removes the delivery, option 0 goes on to the form. The form
    // gets the present details, or an empty value for a first entry, and the order changes only if
    // it is confirmed.
    if (current) {
        const QList<int> options = {0, 1};
        const std::optional<int> chosen = co_await pickOption(
            this, [](int option) { return option == 0 ? l().changeDetails : l().removeDelivery; }, options,
            l().delivery);
        if (!self || !chosen)
            co_return;
        if (*chosen == 1) {
            m_session->setDelivery(std::nullopt);
            co_return;
        }
    }
    std::optional<DeliveryInfo> delivery;
    delivery = co_await tillScreenFlows().editDelivery(this, current);
    if (!self || !delivery)
        co_return;
    m_session->setDelivery(*delivery);
}

QCoro::Task<> TillScreen::discount()
{
    QPointer<TillScreen> self(this);
    if (!m_session->mayDiscount()) {
        toast(l().noDiscountRight, true);
        co_return;
    }
    const std::shared_ptr<const Menu> menu = m_session->menu();
    const QList<DiscountPreset> presets = menu ? menu->discountPresets : QList<DiscountPreset>();
    // The marks read the order as it is whenever the chooser asks, and
    // nothing once the till is gone.
    const auto optionSelected = [self](int value) {
        return self && discountOptionSelected(self->m_session->active(), value);
    };
    const auto presetSelected = [self](const DiscountPreset &preset) {
        return self && discountPresetSelected(self->m_session->active(), preset);
    };
    const std::optional<DiscountChoice> choice =
        co_await pickDiscount(this, discountOptionLabel, optionSelected, presetSelected, discountPresetLabel,
                              presets, l().orderDiscount);
    if (!self || !choice)
        co_return;
    // Presets and ready percentages, with 0 among them, are applied at once. The values that call
    // for typing have to be negative to get past this test: kFixedAmount asks for a sum, and
    // whatever is left asks for a percentage from 0 to 100.
    if (choice->preset || choice->value >= 0) {
        m_session->chooseDiscount(*choice);
        co_return;
    }
    if (choice->value == DiscountChoice::kFixedAmount) {
        // The order keeps the amount in hundredths while the dialog works in whole units, so 1500
        // is offered as 15. setDiscountUnits() takes the typed number in whole units again.
        const qint64 current = m_session->active().discountAmount.value_or(0) / 100;
        const std::optional<qint64> units =
            co_await pickNumber(this, l().discountAmountTitle, current, 0, m_session->maxDiscountUnits());
        if (!self || !units)
            co_return;
        m_session->setDiscountUnits(*units);
        co_return;
    }
    const std::optional<qint64> percent =
        co_await pickNumber(this, l().discountPercentTitle, m_session->active().discountPercent, 0, 100);
    if (!self || !percent)
        co_return;
    m_session->setDiscountPercent(int(*percent));
}

// ---- line editing ----

void TillScreen::inc()
{
    // Plus on a weighed line means weighing it again, which the session signals with Reweigh. The
    // selected line is read without a check, so that answer must not be given without a selection.
    if (m_session->inc() == TillSession::Step::Reweigh)
        reweigh(*m_session->selectedLine());
}

void TillScreen::dec()
{
    std::optional<LineRemoval> removal;
    // The session decides what minus does: lower the quantity, ask for a new weight, or take the
    // line off. In the last case it fills removal, which offerUndo() needs to put the line back.
    const TillSession::Step step = m_session->dec(&removal);
    if (step == TillSession::Step::Reweigh)
        reweigh(*m_session->selectedLine());
    else if (step == TillSession::Step::Removed)
        offerUndo(removal);
}

QCoro::Task<> TillScreen::setQty()
{
    QPointer<TillScreen> self(this);
    const OrderLine *line = m_session->selected();
    if (!line)
        co_return;
    // The id is copied because line points into the session's order and may be stale after the
    // dialog. A weighed line has no quantity to type and goes to reweigh(). The lowest quantity
    // here is 1; taking a line off belongs to dec() and deleteLine().
    const QString id = line->id;
    if (line->weight) {
        co_await reweigh(id);
        co_return;
    }
    const std::optional<qint64> qty = co_await pickNumber(this, l().quantity, line->qty, 1, 999);
    if (!self || !qty)
        co_return;
    m_session->setQty(id, int(*qty));
}

void TillScreen::split()
{
    if (const std::optional<QString> refusal = m_session->split())
        toast(*refusal);
}

void TillScreen::deleteLine()
{
    offerUndo(m_session->deleteSelected());
}

void TillScreen::clearOrder()
{
    offerUndo(m_session->clearOrder());
}

void TillScreen::removeWithUndo(const QList<OrderLine> &lines)
{
    offerUndo(m_session->remove(lines));
}

// All removals end here: minus, delete, clearing the order and clearing a product on the board. An
// empty removal means nothing was taken off, so no toast appears. The callback keeps its own copy
// of the removal, since the caller's is gone by the time Undo is pressed.
void TillScreen::offerUndo(const std::optional<LineRemoval> &removal)
{
    if (!removal)
        return;
    QPointer<TillScreen> self(this);
    toast(l().removed + u": "_s + removal->label, false, l().undo, [self, removal = *removal] {
        // The session refuses once another order is the active one.
        if (self)
            self->m_session->undo(removal);
    });
}

namespace {

QString entryLabel(LineMenuEntry entry)
{
    // There is no default case, so a compiler that checks enum switches can point out an entry
    // added later without a label.
    switch (entry) {
    case LineMenuEntry::SizeAndModifiers:
        return l().sizeAndModifiers;
    case LineMenuEntry::Comment:
        return l().comment;
    case LineMenuEntry::Course:
        return l().course;
    case LineMenuEntry::MoveToGuest:
        return l().moveToGuest;
    case LineMenuEntry::Discount:
        return l().lineDiscount;
    case LineMenuEntry::Delete:
        return l().deleteLine;
    }
    return {};
}

} // namespace

QCoro::Task<> TillScreen::lineMenu()
{
    QPointer<TillScreen> self(this);
    const OrderLine *selected = m_session->selected();
    if (!selected)
        co_return;
    // The copy fills the dialogs with the line as it was when the menu opened. The choices below
    // are awaited and then written by its id, because the pointer into the order may be stale by
    // that time.
    const OrderLine line = *selected;
    const QList<LineMenuEntry> entries = m_session->lineMenu(line);
    const std::optional<LineMenuEntry> entry =
        co_await pickOption(this, entryLabel, entries, line.title(currentLanguage()));
    if (!self || !entry)
        co_return;
    switch (*entry) {
    case LineMenuEntry::SizeAndModifiers: {
        const ProductOptionsView::Pricing pricing = sessionPricing();
        const std::optional<ProductChoice> choice =
            co_await pickProductOptions(this, pricing, line.product, line.modifiers, line.variant);
        if (self && choice)
            m_session->replaceOptions(line.id, choice->variant, choice->modifiers);
        break;
    }
    case LineMenuEntry::Comment: {
        const std::optional<QString> note =
            co_await editText(this, l().lineComment, l().lineCommentHint, line.note.value_or(QString()));
        if (self && note)
            m_session->setNote(line.id, *note);
        break;
    }
    case LineMenuEntry::Course: {
        const std::optional<int> course = co_await chooseCourse(line.course);
        if (self && course)
            m_session->setCourse(line.id, *course);
        break;
    }
    case LineMenuEntry::MoveToGuest: {
        QList<int> guests;
        // Guests are numbered from 1, so with three tabs the choices are 1, 2 and 3, and the
        // line's present guest is marked.
        for (int guest = 1; guest <= m_session->guestTabs(); ++guest)
            guests.append(guest);
        OptionPick<int> pick;
        pick.isSelected = [current = line.guest](int guest) { return guest == current; };
        const auto label = [](int n) { return fmt(l().guestN, {{u"n"_s, QString::number(n)}}); };
        const std::optional<int> guest = co_await pickOption(this, label, guests, l().whichGuest, pick);
        if (self && guest)
            m_session->moveToGuest(line.id, *guest);
        break;
    }
    case LineMenuEntry::Discount:
        co_await lineDiscount(line.id);
        break;
    case LineMenuEntry::Delete:
        deleteLine();
        break;
    }
}

QCoro::Task<> TillScreen::lineDiscount(QString lineId)
{
    QPointer<TillScreen> self(this);
    if (!m_session->mayDiscount()) {
        toast(l().noDiscountRight, true);
        co_return;
    }
    const OrderLine *line = m_session->lineById(lineId);
    if (!line)
        co_return;
    // Read before the first wait, since line points into the session's order. It marks the
    // matching option and is the starting number for a typed percentage: a line at 12 percent has
    // no option marked, and the number dialog opens at 12.
    const int current = line->discountPercent;
    const QList<int> options = {0, 5, 10, 15, 20, 25, 30, DiscountChoice::kOtherPercent};
    OptionPick<int> pick;
    pick.isSelected = [current](int value) { return value == current; };
    const std::optional<int> chosen =
        co_await pickOption(this, discountOptionLabel, options, l().lineDiscount, pick);
    if (!self || !chosen)
        co_return;
    int percent = *chosen;
    // kOtherPercent is a marker and not a discount, so it is replaced by the typed number before
    // anything reaches the session.
    if (percent == DiscountChoice::kOtherPercent) {
        const std::optional<qint64> typed =
            co_await pickNumber(this, l().discountPercentTitle, current, 0, 100);
        if (!self || !typed)
            co_return;
        percent = int(*typed);
    }
    m_session->setLineDiscount(lineId, percent);
}

// ---- guests and courses ----

QCoro::Task<std::optional<int>> TillScreen::chooseCourse(std::optional<int> initial)
{
    // Option 0 stands for no course: a line without one has it marked. pickCourse() uses the same
    // list for the course of the lines to come.
    const QList<int> courses = {0, 1, 2, 3, 4};
    OptionPick<int> pick;
    pick.isSelected = [initial = initial.value_or(0)](int course) { return course == initial; };
    co_return co_await pickOption(this, courseLabel, courses, l().servingCourse, pick);
}

QCoro::Task<> TillScreen::pickCourse()
{
    QPointer<TillScreen> self(this);
    const std::optional<int> course = co_await chooseCourse(m_session->currentCourse());
    if (!self || !course)
        co_return;
    m_session->setCurrentCourse(*course);
}

QCoro::Task<> TillScreen::guestCount()
{
    QPointer<TillScreen> self(this);
    const std::optional<qint64> guests =
        co_await pickNumber(this, l().guestCount, m_session->active().guests, 1, 50);
    if (!self || !guests)
        co_return;
    m_session->setGuestCount(int(*guests));
}

QCoro::Task<> TillScreen::mix()
{
    QPointer<TillScreen> self(this);
    // Holding the shared pointer keeps this menu alive through both questions, even if the session
    // gets a newer one in the meantime. The pricing is copied below for the same reason, so both
    // halves are listed at the same prices.
    const std::shared_ptr<const Menu> menu = m_session->menu();
    if (!menu)
        co_return;
    const QString language = currentLanguage();
    QHash<QString, QString> categories;
    for (const MenuCategory &category : menu->categories)
        categories.insert(category.id, category.name.text(language));
    const PricingContext pricing = m_session->pricing();
    const auto label = [language, pricing](const MenuProduct &product) {
        return product.label(language) + u" · "_s + formatMoney(pricing.priceOf(product));
    };
    OptionPick<MenuProduct> pick;
    pick.group = [categories](const MenuProduct &product) -> std::optional<QString> {
        const auto found = categories.constFind(product.categoryId);
        return found == categories.cend() ? std::nullopt : std::optional(*found);
    };
    const QList<MenuProduct> candidates = TillSession::mixCandidates(*menu);
    const std::optional<MenuProduct> first =
        co_await pickOption(this, label, candidates, l().mixFirstHalf, pick);
    if (!self || !first)
        co_return;
    // The second half is offered from the first one's category alone, so a mix cannot cross
    // categories. The first product is in this list too, and may be picked for both halves.
    QList<MenuProduct> sameCategory;
    for (const MenuProduct &product : candidates) {
        if (product.categoryId == first->categoryId)
            sameCategory.append(product);
    }
    const std::optional<MenuProduct> second =
        co_await pickOption(this, label, sameCategory, l().mixSecondHalf, pick);
    if (!self || !second)
        co_return;
    m_session->addMix(*first, *second);
}

void TillScreen::onQuery(const QString &text)
{
    // The session takes in the search text and returns a match when it reads the text as a scan;
    // then the product is handled like a tap, with the weight the code carried. Otherwise there is
    // no match and the text just filters the board.
    if (const std::optional<ScanMatch> match = m_session->query(text))
        tapProduct(match->product, match->weight);
}

void TillScreen::scanned(const QString &code)
{
    const std::shared_ptr<const Menu> menu = m_session->menu();
    // Unlike a search text, a code from the scanner that matches nothing is reported, as there is
    // no filtered board to show the cashier the miss.
    if (const std::optional<ScanMatch> match = resolveScan(menu.get(), code))
        tapProduct(match->product, match->weight);
    else
        toast(fmt(barcodeL().notFound, {{QStringLiteral("code"), code}}), true);
}

// Returns a function and not the prices themselves, so a dialog that stays open gets the session's
// pricing as it is when asked. Once the session is gone it yields an empty context instead of
// reading a dead object.
std::function<PricingContext()> TillScreen::sessionPricing() const
{
    return [session = QPointer<TillSession>(m_session)] {
        return session ? session->pricing() : PricingContext{};
    };
}

bool TillScreen::typingInField() const
{
    // The parents are searched as well, because the focus may sit on an inner part of an editor,
    // such as the line edit inside a spin box. With no focused widget the loop does not run and
    // the answer is false.
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
            qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
    }
    return false;
}

// Returning true swallows the key and false lets it go on to the widgets. Keys count only while
// this screen is on top and visible and no text field has the focus, so typing in a field is not
// gathered as a scan. Repeats from a held key are left out.
bool TillScreen::onHardwareKey(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return false;
    const Navigator *navigator = Navigator::of(this);
    if (!navigator || navigator->top() != this || !isVisible() || typingInField())
        return false;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        back();
        return true;
    }
    // Enter closes a scan. If the gathered keys make a code, Enter is swallowed so that it does
    // not also press the focused button; if not, it passes on as an ordinary key.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const std::optional<QString> code = m_session->scanEnter();
        if (!code)
            return false;
        scanned(*code);
        return true;
    }
    // The character is noted for a possible scan but not held back, since a single key cannot tell
    // a scanner from a person typing.
    m_session->scanKey(event->text());
    return false;
}

bool TillScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not consumed here: it goes on to the base class below, and the body still
    // handles its own resize.
    if (watched == m_body && event->type() == QEvent::Resize)
        layoutBody();
    // Every key from the keyboard reaches its window first, once; the
    // widgets' own deliveries of it are not counted again.
    if (event->type() == QEvent::KeyPress && watched->isWindowType())
        return onHardwareKey(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

} // namespace velk::till
