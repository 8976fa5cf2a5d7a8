/*
 * Lists the receipts of one shift and lets the user switch to another shift. The state object
 * m_state holds which shift is shown, its rows and any failure; the screen feeds it and draws it.
 * load() passes it first the cached list and then the outcome of a service call, and refresh()
 * turns the state into one of four stacked pages: loading, failure with retry, message or list.
 * Any change to the state must therefore be followed by refresh(). The chooser and the back button
 * change the shift in the state and then load again.
 */
#include "till/ui/receipts_screen.h"

#include "core/api_rejected.h"
#include "core/menu.h"
#include "core/shift_requests.h"
#include "i18n/l.h"
#include "i18n/tools_l.h"
#include "kit/icons.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_spinner.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "sync/lenient_json.h"
#include "sync/offline_store.h"
#include "till/receipt_row_list.h"
#include "till/ui/receipt_row_delegate.h"
#include "till/ui/shift_card.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace velk::inline ui {

namespace {

constexpr QChar kHistory{0xe889};
constexpr int kChooserWidth = 420;
constexpr double kChooserHeight = 0.85;

// The chooser's body: the failure's text, "no shifts yet", or the shifts in
// the service's order; a tap closes the modal with the shift's id.
QWidget *shiftChoices(QWidget *modal, const std::optional<QList<Json>> &shifts, const QString &failure)
{
    const ToolsL &t = toolsL();
    // No list means the request failed and the failure's text is shown; a list with nothing in it
    // means the service answered that there are no shifts.
    if (!shifts || shifts->isEmpty()) {
        auto *text = wrappedLabel(shifts ? t.noShifts : failure, 15, 400, palette::officeSecondary, modal);
        text->setObjectName(QStringLiteral("shiftChoicesText"));
        text->setAlignment(Qt::AlignCenter);
        text->setContentsMargins(20, 28, 20, 32);
        return text;
    }
    auto *cards = new QWidget;
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    for (const Json &shift : *shifts) {
        const std::optional<QString> id = lenient::text(shift, "id");
        // A shift without a readable count shows as 0 receipts rather than being left out.
        const std::optional<qint64> count = lenient::integer(shift, "orderCount");
        auto *card = new ShiftCard({.period = ShiftReceipts::shiftPeriod(shift),
                                    .count = QString::number(count.value_or(0)) + u' ' + t.receiptsCount,
                                    .pill = ShiftReceipts::isOpenShift(shift) ? t.currentShift : QString()},
                                   cards);
        card->setObjectName(QStringLiteral("shiftChoice"));
        card->setProperty("shiftId", id.value_or(QString()));
        // A card without an id is still listed but gets no click handler, since there would be
        // nothing to return to the caller. The id is copied into the handler because the list it
        // came from need not live as long as the card.
        if (id && !id->isEmpty()) {
            QObject::connect(card, &QAbstractButton::clicked, card, [card, id = *id] {
                if (Navigator *navigator = Navigator::of(card))
                    navigator->popFromWith(card, id);
            });
        }
        column->addWidget(card);
    }
    column->addStretch(1);
    QScrollArea *scroll = verticalScroll(cards, modal);
    scroll->setObjectName(QStringLiteral("shiftChoices"));
    return scroll;
}

} // namespace

ReceiptsScreen::ReceiptsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : QWidget(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_rows(new ReceiptRowList(this))
{
    setObjectName(QStringLiteral("receiptsScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *history = new OfficeIconButton(kHistory, 24, rgba(palette::officeText), 20);
    history->setObjectName(QStringLiteral("receiptsHistory"));
    connect(history, &QAbstractButton::clicked, this, [this] { pickOtherShift(); });
    m_history = history;
    auto *reload = new OfficeIconButton(kit::icon::refresh, 24, rgba(palette::officeText), 20);
    reload->setObjectName(QStringLiteral("receiptsRefresh"));
    connect(reload, &QAbstractButton::clicked, this, [this] { load(); });
    m_refresh = reload;
    m_title = officeAppBar(
        toolsL().receipts,
        {.actions = {m_history, m_refresh, officeLockAction({.light = true, .userId = m_user.id})},
         .light = true});
    column->addWidget(m_title);

    m_stack = new QStackedWidget(this);
    m_loading = officeLoading(m_stack);
    m_stack->addWidget(m_loading);
    // Two panels of the same kind: this one carries a retry that calls load(), while m_message
    // below has no action and serves both failures that cannot be retried and the empty list.
    m_failure = new OfficeLoadError(
        QString(), [this] { load(); }, m_stack);
    m_failure->setObjectName(QStringLiteral("receiptsFailure"));
    m_failure->setIcon(kit::icon::cloudOff, palette::error);
    m_stack->addWidget(m_failure);
    m_message = new OfficeLoadError(QString(), {}, m_stack);
    m_message->setObjectName(QStringLiteral("receiptsMessage"));
    m_stack->addWidget(m_message);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("receiptsList"));
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new ReceiptRowDelegate(m_list));
    // Equal rows: the view lays out and paints only the rows in sight, so
    // thousands of receipts show as fast as a few.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette listColours = m_list->palette();
    listColours.setColor(QPalette::Base, rgba(palette::officePage));
    m_list->setPalette(listColours);
    QScroller::grabGesture(m_list->viewport(), QScroller::LeftMouseButtonGesture);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { openRow(index.row()); });
    m_stack->addWidget(m_list);
    column->addWidget(m_stack, 1);

    OfficeFooterBar *footer = officeFooterBar([this] { back(); }, {.light = true});
    m_back = footer->backButton();
    column->addWidget(footer);

    // Bound after the widgets exist, because retranslate() and refresh() reach into the title,
    // both bar buttons, the footer's back button and the stack.
    bindTexts(this, [this] {
        retranslate();
        refresh();
    });
}

ReceiptsScreen::~ReceiptsScreen() = default;

// Empty while no menu is loaded. The local copy of the pointer keeps the menu in hand for both the
// test and the read.
QString ReceiptsScreen::currency() const
{
    const auto menu = OfflineStore::instance().menu();
    return menu ? menu->currency : QString();
}

// Draws up to twice: once with what the cache holds, so that the user need not wait for the
// network, and again when the service has answered or failed. Without a ticket from the state
// there is nothing to fetch, and the state is simply drawn as it is.
QCoro::Task<> ReceiptsScreen::load()
{
    QPointer<ReceiptsScreen> self(this);
    const std::optional<ShiftReceipts::Ticket> ticket =
        m_state.beginLoad(OfflineStore::instance().shift().id());
    if (!ticket) {
        refresh();
        co_return;
    }
    const QString name = ticket->cacheName();
    ListCaches &lists = OfflineStore::instance().lists();
    m_state.showCached(*ticket, lists.cached(name));
    refresh();
    // Shared between the fetch below and this coroutine: the fetch writes its exception here, and
    // it is read after the wait. It stays null when the fetch succeeds.
    auto failure = std::make_shared<std::exception_ptr>();
    const QString shiftId = ticket->shiftId;
    const QString userId = m_user.id;
    // Named, not a temporary of the co_await: it must outlive the wait.
    const ListCaches::Fetch fetch = [failure, shiftId, userId](ServiceClient client) -> QCoro::Task<Json> {
        std::exception_ptr error;
        try {
            co_return co_await ShiftRequests(client).shiftOrders(shiftId, userId);
        } catch (const std::exception &) {
            error = std::current_exception();
        }
        *failure = error;
        // Thrown on after being recorded, so that the cache's refresh also learns that the fetch
        // failed and does not get an answer to store.
        std::rethrow_exception(error);
    };
    auto refreshing = lists.refresh(name, fetch);
    co_await std::move(refreshing);
    // The screen may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    // The rows are read back from the cache, under the name the ticket gave, and go to the state
    // together with the recorded error. Passing the ticket ties the result to the load that began
    // it, even if another shift has been chosen since.
    m_state.finishLoad(*ticket, OfflineStore::instance().lists().cached(name), *failure);
    refresh();
}

// Asks the service for the user's shifts, opens the chooser and loads the shift that was picked. A
// failed request opens the same modal with the failure's text, so the tap on the history button
// gets an answer either way.
QCoro::Task<> ReceiptsScreen::pickOtherShift()
{
    QPointer<ReceiptsScreen> self(this);
    std::optional<QList<Json>> shifts;
    QString failure;
    try {
        const Json answer = co_await ShiftRequests(m_api).shiftHistory(m_user.id);
        // Filled separately and moved into shifts at the end: an exception half way leaves shifts
        // unset, which the chooser reads as a failure and not as a short list. Entries that are
        // not objects are dropped, as the cards read fields from them.
        QList<Json> list;
        for (const Json &shift : answer) {
            if (shift.is_object())
                list.append(shift);
        }
        shifts = std::move(list);
    } catch (const ApiRejected &refusal) {
        // A refusal by the service has its own wording; every other standard exception falls to
        // the handler below and is reported as being offline.
        failure = refusal.text();
    } catch (const std::exception &) {
        failure = toolsL().receiptsOffline;
    }
    if (!self)
        co_return;
    const ModalBuilder build = [shifts, failure](QWidget *modal) {
        return shiftChoices(modal, shifts, failure);
    };
    ModalOptions options{.title = toolsL().otherShifts,
                         .backgroundColor = QColor::fromRgba(palette::officeSurface),
                         .foregroundColor = QColor::fromRgba(palette::officeText),
                         .maxHeightFactor = kChooserHeight};
    const std::optional<QString> chosen =
        co_await showCenteredModal<QString>(this, build, kChooserWidth, options);
    // Nothing chosen means the modal was closed without a tap on a shift; the list on screen then
    // stays as it was.
    if (!self || !chosen)
        co_return;
    m_state.choose(*chosen);
    // Drawn before loading, so that the page follows the new shift at once instead of showing the
    // old one's receipts.
    refresh();
    co_await load();
}

void ReceiptsScreen::back()
{
    Navigator *nav = Navigator::of(this);
    // Ignored while another route, such as the chooser, lies on top; otherwise a press could
    // change the screen underneath it.
    if (!nav || !nav->isInTopRoute(this))
        return;
    // True from the state means leaving the screen. Otherwise the state has stepped back to
    // another shift, which is drawn and loaded here without leaving.
    if (m_state.back()) {
        nav->maybePop();
        return;
    }
    refresh();
    load();
}

void ReceiptsScreen::openRow(int)
{}

// Names the page on top of the stack by comparing widgets. The list is the fallback, and an empty
// shift reports "message", as it uses the same panel as failures without retry.
QString ReceiptsScreen::showing() const
{
    QWidget *current = m_stack->currentWidget();
    if (current == m_failure)
        return QStringLiteral("error");
    if (current == m_message)
        return QStringLiteral("message");
    if (current == m_loading)
        return QStringLiteral("loading");
    return QStringLiteral("list");
}

void ReceiptsScreen::retranslate()
{
    const ToolsL &t = toolsL();
    m_title->setTitle(t.receipts);
    m_history->setToolTip(t.otherShifts);
    m_refresh->setToolTip(t.refresh);
    m_back->setLabel(l().back);
}

// The tests run in order of precedence: a failure hides any rows, missing rows mean loading, and
// an empty list gets a message. Only then is the list itself touched.
void ReceiptsScreen::refresh()
{
    const ToolsL &t = toolsL();
    if (m_state.failure() != ShiftReceipts::Failure::None) {
        OfficeLoadError *panel = m_state.offersRetry() ? m_failure : m_message;
        panel->setIcon(kit::icon::cloudOff, palette::error);
        panel->setMessage(m_state.failureText(t));
        m_stack->setCurrentWidget(panel);
        return;
    }
    const std::optional<QList<Json>> &rows = m_state.rows();
    if (!rows) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (rows->isEmpty()) {
        // The icon is set on each use because this panel may last have shown a failure with the
        // cloud icon in the error colour.
        m_message->setIcon(kit::icon::receipt, palette::officeSecondary);
        m_message->setMessage(m_state.emptyText(t));
        m_stack->setCurrentWidget(m_message);
        return;
    }
    // A list reloaded for the same shift stays where it was scrolled; a
    // language change only repaints it.
    const std::optional<QString> shown = m_state.shownShift(OfflineStore::instance().shift().id());
    // QList shares its data between copies, so sharing means that the model already holds these
    // very rows. Resetting it then would cost a new layout and lose the scroll position for
    // nothing.
    if (!m_rows->rows().isSharedWith(*rows)) {
        // For example, a list scrolled to 900 goes back to 900 when the same shift is reloaded,
        // but starts at 0 when shown differs from m_listShift.
        const int scrolled = shown == m_listShift ? m_list->verticalScrollBar()->value() : 0;
        m_rows->setRows(*rows, currency());
        if (scrolled > 0) {
            // After the reset the view would lay itself out later. Doing it now gives the scroll
            // bar its new range first; setValue is cut to that range, so a list that became
            // shorter ends at its last position.
            m_list->doItemsLayout();
            m_list->verticalScrollBar()->setValue(scrolled);
        }
        m_listShift = shown;
    } else {
        m_list->viewport()->update();
    }
    m_stack->setCurrentWidget(m_list);
}

void ReceiptsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first showing starts the load. Being hidden and shown again does not repeat it; the
    // refresh button does that.
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    load();
}

void ReceiptsScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), rgba(palette::officePage));
}

} // namespace velk::inline ui
