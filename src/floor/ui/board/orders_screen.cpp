/*
 * Shows the orders board: an app bar, a tab strip, three scrolling pages and a footer around one
 * OrdersBoard that holds the data. The constructor gives the board callbacks for toasts, dialogs
 * and the till, and its changed signal runs paintBoard, which copies its state into the widgets. A
 * tapped order or check opens a sheet, whose answer goes to OrderMoves. Tab taps and swipes go
 * through setTab, which keeps board, pages and strip on one index. Changes of data, tab, scroll or
 * size end in logShown, which logs what the board shows.
 */
#include "floor/ui/board/orders_screen.h"

#include "core/menu/menu.h"
#include "core/tap_sound.h"
#include "floor/board/check_sheet.h"
#include "floor/board/order_moves.h"
#include "floor/board/order_sheet.h"
#include "floor/board/orders_board.h"
#include "floor/ui/board/active_orders_table.h"
#include "floor/ui/board/board_card_list.h"
#include "floor/ui/board/board_card_view.h"
#include "floor/ui/board/board_tab_body.h"
#include "floor/ui/board/board_tab_strip.h"
#include "floor/ui/board/order_sheet_dialog.h"
#include "floor/ui/board/orders_tab_view.h"
#include "floor/ui/board/unpaid_checks_table.h"
#include "floor/ui/tables/floor_screen_seams.h"
#include "i18n/orders_l.h"
#include "kit/busy_overlay.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_lock_action.h"
#include "kit/offline_badge.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/till/entry_dialogs.h"
#include "kit/toast_handle.h"
#include "kit/toast_host.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velk::floor {

namespace {

// The window width from which the refresh button carries its text; below it the icon stands alone.
constexpr int kWideBar = 600;
constexpr int kSwipe = 80; // pixels sideways that turn the page

} // namespace

// The order of the steps matters. The board comes before the app bar, which needs its user, and
// the strip, the pages and the cards come before setTab and paintBoard, which write to them.
OrdersScreen::OrdersScreen(ServiceClient api, RosterUser user, int initialTab, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ordersBoard"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(palette::tillPage));
    setPalette(colours);
    // setTab drops an index outside 0 to 2, so it is clamped here: 7 opens tab 2 and -1 opens tab
    // 0.
    initialTab = std::clamp(initialTab, 0, 2);

    // The callbacks hold a guarded pointer because a move may still be waiting when the screen is
    // destroyed; self then reads as null.
    QPointer<OrdersScreen> self(this);
    BoardSeam seam{
        .underBusy = [self](std::function<QCoro::Task<>()> action) -> QCoro::Task<> {
            // With the screen gone there is nothing to lay the overlay on, but the action still
            // runs to its end.
            if (self)
                co_await runWithBusy(self.data(), std::move(action));
            else
                co_await action();
        },
        .toast =
            [self](QString text, bool error) {
                if (self)
                    showVelkToast(self, text, error ? ToastKind::Error : ToastKind::Success);
            },
        .info =
            [self](QString text) {
                if (self)
                    showVelkToast(self, text, ToastKind::Info);
            },
        .successSound = [] { TapSound::instance().success(); },
        .confirmDanger =
            [self](QString title, QString message, QString confirm, QString cancel) {
                // An empty cancel text is passed as no label at all, so the dialog is not handed a
                // blank one.
                return confirmAction(self.data(),
                                     {.title = std::move(title),
                                      .message = std::move(message),
                                      .confirmLabel = std::move(confirm),
                                      .cancelLabel = cancel.isEmpty() ? std::nullopt : std::optional(cancel),
                                      .danger = true});
            },
        .pickOption = [self](QString title, QStringList labels) -> QCoro::Task<std::optional<int>> {
            // The chips keep the order of the labels, so an index means the same in both.
            QList<OptionChip> chips;
            for (const QString &label : labels)
                chips.append({.label = label});
            return pickOptionIndex(self.data(), std::move(chips), std::move(title));
        },
        // The screen that opened the board takes the banquet, or nothing.
        .handBanquet =
            [self](Json banquet) {
                if (!self)
                    return;
                if (Navigator *navigator = Navigator::of(self.data()))
                    navigator->popFromWith(self.data(), std::move(banquet));
            },
    };
    // The till's dialogs and the till itself come through the run's seams;
    // without them the moves that need one end where they would open it.
    if (FloorScreenSeams *seams = floorScreenSeams()) {
        seam.takePayment = [self, seams](QString currency, qint64 due) {
            return seams->takePayment(self.data(), std::move(currency), due, true);
        };
        seam.takePrepayment = [self, seams](QString currency, qint64 due) {
            // The rounding is read when the prepayment starts, not when the screen opens; without
            // a menu it is off.
            const std::shared_ptr<const Menu> menu = OfflineStore::instance().menu();
            const bool roundTotals = menu && menu->capabilities.roundTotals;
            return seams->takePrepayment(self.data(), std::move(currency), due, roundTotals);
        };
        seam.openTill = [self, seams](TillOpening opening) -> QCoro::Task<> {
            // This lambda is no coroutine itself, it passes on the task it gets from the seams.
            // With the screen gone it must still return something to await, hence the empty
            // coroutine that finishes at once.
            if (!self)
                return []() -> QCoro::Task<> { co_return; }();
            return seams->openTill(self.data(), self->board().api(), self->board().user(),
                                   std::move(opening));
        };
    }
    OfflineStore &store = OfflineStore::instance();
    // The seam is moved in here, so callbacks set on it after this line would not reach the board.
    m_board = new OrdersBoard(store, std::move(api), std::move(user), initialTab, std::move(seam), this);

    const OrdersL &t = ordersL();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_refreshText = new KitButton(t.refresh, {.kind = KitButton::Kind::Text,
                                              .label = Qt::white,
                                              .minHeight = 40,
                                              .sidePadding = 12,
                                              .fontPx = 15,
                                              .icon = kit::icon::refresh});
    m_refreshText->setObjectName(QStringLiteral("refresh"));
    m_refreshIcon = new OfficeIconButton(kit::icon::refresh, 24, Qt::white, 20);
    m_refreshIcon->setObjectName(QStringLiteral("refreshIcon"));
    m_refreshIcon->setToolTip(t.refresh);
    // Both buttons exist the whole time and start the same load; placeRefresh shows one of them.
    for (QAbstractButton *refresh :
         {static_cast<QAbstractButton *>(m_refreshText), static_cast<QAbstractButton *>(m_refreshIcon)})
        connect(refresh, &QAbstractButton::clicked, this, [this] { m_board->load(); });
    auto *space = new QWidget;
    space->setFixedWidth(12);
    m_appBar = officeAppBar(
        t.title, {.actions = {new OfflineBadge(OfflineStoreStatus::of(store)), m_refreshText, m_refreshIcon,
                              officeLockAction({.userId = m_board->user().id}), space}});
    column->addWidget(m_appBar);

    m_strip = new BoardTabStrip(3);
    connect(m_strip, &BoardTabStrip::tapped, this, &OrdersScreen::setTab);
    column->addWidget(m_strip);

    m_pages = new QStackedWidget;
    m_ordersTab = new OrdersTabView([this](const Json &order) { openOrder(order); },
                                    [this](const Json &check) { openCheck(check); });
    // Page, strip tab and board tab share one index, and the OrdersBoard names used below pick
    // from m_bodies by that same index.
    for (int i = 0; i < 3; ++i) {
        m_bodies[i] = new BoardTabBody;
        m_bodies[i]->setObjectName(QStringLiteral("boardPage%1").arg(i));
        // Mouse events of a scroll area arrive at its viewport, as do those its child widgets
        // leave unaccepted, so the swipe is watched there.
        m_bodies[i]->viewport()->installEventFilter(this);
        // Scrolling moves the rows within the window, so their logged places have to be worked out
        // again.
        connect(m_bodies[i]->verticalScrollBar(), &QScrollBar::valueChanged, this, &OrdersScreen::logShown);
        m_pages->addWidget(m_bodies[i]);
    }
    m_bodies[OrdersBoard::Orders]->children()->addWidget(m_ordersTab);
    m_deliveryCards = new BoardCardList;
    m_deliveryCards->setObjectName(QStringLiteral("deliveryCards"));
    m_bodies[OrdersBoard::Deliveries]->children()->addWidget(m_deliveryCards);
    m_banquetCards = new BoardCardList;
    m_banquetCards->setObjectName(QStringLiteral("banquetCards"));
    m_bodies[OrdersBoard::Banquets]->children()->addWidget(m_banquetCards);
    // Where the tabs and the cards' buttons stand, for a road to tap them by
    // their record.
    new ScreenPlaces(this, QStringLiteral("board cards"), [](const QString &name) {
        return name.startsWith(u"card:") || name.startsWith(u"boardTab");
    });
    column->addWidget(m_pages, 1);

    m_footer = officeFooterBar([this] { back(); }, {.backLabel = t.back});
    column->addWidget(m_footer);
    ToastHost::attach(this);

    connect(m_board, &OrdersBoard::changed, this, &OrdersScreen::paintBoard);
    setTab(initialTab);
    placeRefresh();
    // Painted once directly, so the labels and notices are there without waiting for a change from
    // the board.
    paintBoard();
}

OrdersScreen::~OrdersScreen()
{
    // Closed while the screen's children still exist. openOrder and openCheck ask isOpen() before
    // they carry out an answer.
    m_board->close();
}

int OrdersScreen::currentTab() const
{
    return m_pages->currentIndex();
}

// The strip, the swipe and the constructor all change tabs through here. An index outside 0 to 2
// is dropped, so a swipe past the first or last page does nothing.
void OrdersScreen::setTab(int index)
{
    if (index < 0 || index > 2)
        return;
    m_board->setTab(index);
    m_pages->setCurrentIndex(index);
    m_strip->setCurrent(index);
    // Comes after the pages have turned, since currentTab() reads the index from them.
    logShown();
}

// Copies the whole state on each call without asking what changed, so it can run at any time after
// the widgets are built. A list that is not there yet is passed on as nullopt, which is not the
// same as 0: the first can show the spinner, the second shows the empty notice.
void OrdersScreen::paintBoard()
{
    const OrdersL &t = ordersL();
    const bool loading = m_board->loading();
    const bool offline = m_board->offline();
    // Both buttons are off during a load, so a second one cannot be started from them.
    m_refreshText->setEnabled(!loading);
    m_refreshIcon->setEnabled(!loading);
    m_strip->setLabels(m_board->tabLabels());

    m_ordersTab->showBoard(*m_board);
    const std::optional<QList<Json>> orders = m_board->orders();
    m_bodies[OrdersBoard::Orders]->setStatus(
        loading, offline, orders ? std::optional(orders->size()) : std::nullopt, t.noActiveOrders);
    m_deliveryCards->setCards(m_board->deliveryCards());
    m_banquetCards->setCards(m_board->banquetCards());
    const std::optional<QList<Json>> deliveries = m_board->deliveries();
    m_bodies[OrdersBoard::Deliveries]->setStatus(
        loading, offline, deliveries ? std::optional(deliveries->size()) : std::nullopt, t.noDeliveries);
    const std::optional<QList<Json>> banquets = m_board->banquets();
    m_bodies[OrdersBoard::Banquets]->setStatus(
        loading, offline, banquets ? std::optional(banquets->size()) : std::nullopt, t.noBanquets);
    logShown();
}

// The tabs, the open one in brackets, and the outbox's cards as the screen
// log's line, when they change: a road reads what the board shows there.
void OrdersScreen::logShown()
{
    // With the labels A, B and C and the middle tab open, the line begins "A | [B] | C".
    QStringList tabs = m_board->tabLabels();
    if (const int open = currentTab(); open >= 0 && open < tabs.size())
        tabs[open] = u'[' + tabs[open] + u']';
    QStringList pending;
    for (const BoardCardView *card : m_ordersTab->pendingCards()->views())
        pending.append(card->card().title);
    QStringList refused;
    for (const BoardCardView *card : m_ordersTab->rejectedCards()->views())
        refused.append(card->card().title);
    const QString line = tabs.join(QStringLiteral(" | ")) + QStringLiteral("; pending: ") +
                         pending.join(QStringLiteral(", ")) + QStringLiteral("; refused: ") +
                         refused.join(QStringLiteral(", "));
    // This runs on each scroll step and resize, so an unchanged line is not written again.
    if (line != m_logged) {
        m_logged = line;
        qCInfo(lcScreen).noquote() << "orders board:" << line;
    }
    // The rows' places once the layouts have placed them.
    if (!std::exchange(m_rowsPending, true))
        QTimer::singleShot(0, this, [this] {
            // Calls made up to this point have shared the one queued pass; once the flag is
            // cleared, the next call queues another. The timer is bound to this screen and does
            // not fire after it is destroyed.
            m_rowsPending = false;
            logRows();
        });
}

// Where the orders tab draws its rows in the window, each order by its
// number and whether it is paid ("201-unpaid@640,228"), each unpaid check as
// "check190": a road taps the rows by them. Rows out of sight are left out.
void OrdersScreen::logRows()
{
    BoardTabBody *body = m_bodies[OrdersBoard::Orders];
    // Leaves m_loggedRows alone when the rows are not on show, so the next pass compares with the
    // last line written.
    if (!window() || currentTab() != OrdersBoard::Orders || !isVisible())
        return;
    // The viewport's box in window coordinates. A row counts as seen while its centre lies inside,
    // so one cut at the edge by less than half is still listed.
    const QRect seen(body->viewport()->mapTo(window(), QPoint()), body->viewport()->size());
    QStringList places;
    const auto place = [&](QWidget *table, const QRect &row, const QString &name) {
        const QPoint centre = table->mapTo(window(), row.center());
        if (table->isVisible() && seen.contains(centre))
            places.append(name + u'@' + QString::number(centre.x()) + u',' + QString::number(centre.y()));
    };
    ActiveOrdersTable *active = m_ordersTab->activeTable();
    for (int i = 0; i < active->rows().size(); ++i) {
        const Json &order = active->rows()[i];
        const auto paid = order.find("paidAt");
        // A missing paidAt and a null one both count as unpaid; any other value counts as paid.
        const bool isPaid = paid != order.end() && !paid->is_null();
        place(active, active->rowRect(i),
              json::toText(order.value("number", Json())) + (isPaid ? u"-paid"_s : u"-unpaid"_s));
    }
    UnpaidChecksTable *checks = m_ordersTab->unpaidTable();
    for (int i = 0; i < checks->checks().size(); ++i)
        place(checks, checks->rowRect(i),
              u"check"_s + json::toText(checks->checks()[i].value("number", Json())));
    const QString line = places.join(u' ');
    // The same places are not written twice running, unless showEvent has emptied the stored line
    // in between.
    if (line == m_loggedRows)
        return;
    m_loggedRows = line;
    qCInfo(lcScreen).noquote() << "order rows:" << line;
}

// The dialog's answer is carried out only while the board is still shown;
// the moves check that again after each of their own waits.
void OrdersScreen::openOrder(const Json &order)
{
    // The lambda captures nothing and takes its state as parameters, because a coroutine keeps its
    // by-value parameters across a wait while the closure itself is gone by then. The order is
    // copied for the same reason, as a reload could replace the list it came from. The returned
    // task is dropped, and the coroutine runs on without it.
    [](QPointer<OrdersScreen> self, Json order) -> QCoro::Task<> {
        // Runs at once, before the first wait, so self needs no check yet.
        const OrderSheet sheet = OrderSheet::of(order, self->m_board->text());
        const std::optional<QString> choice = co_await showOrderSheet(self.data(), sheet);
        // Ends when the screen is gone, the dialog was dismissed or the board is closed. self has
        // to be tested first, since the board is reached through it.
        if (!self || !choice || !self->m_board->isOpen())
            co_return;
        // Lives in the coroutine's frame, so it lasts until the awaited move has finished.
        OrderMoves moves(*self->m_board);
        co_await moves.act(std::move(order), *choice);
    }(this, order);
}

void OrdersScreen::openCheck(const Json &check)
{
    // Takes its state as parameters for the same reason as in openOrder, and makes the same three
    // checks after the dialog.
    [](QPointer<OrdersScreen> self, Json check) -> QCoro::Task<> {
        const CheckSheet sheet = CheckSheet::of(check, self->m_board->text());
        const std::optional<QString> choice = co_await showOrderSheet(self.data(), sheet.dialog);
        if (!self || !choice || !self->m_board->isOpen())
            co_return;
        OrderMoves moves(*self->m_board);
        // A choice other than these two ends without a move.
        if (*choice == u"pay")
            co_await moves.payUnpaidCheck(std::move(check));
        else if (*choice == u"cancel")
            co_await moves.cancelUnpaidCheck(std::move(check));
    }(this, check);
}

void OrdersScreen::back()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFrom(this);
}

void OrdersScreen::placeRefresh()
{
    // Goes by the window's width rather than the screen's own: at 599 the icon shows, at 600 the
    // button with text. During construction the screen may not be in its final window yet, so
    // showEvent and resizeEvent ask again.
    const int screen = window() ? window()->width() : width();
    const bool wide = screen >= kWideBar;
    m_refreshText->setVisible(wide);
    m_refreshIcon->setVisible(!wide);
}

void OrdersScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeRefresh();
    // The first load starts once the page is on screen; nobody waits for it.
    if (!std::exchange(m_loadStarted, true))
        m_board->load();
    // Back from a page over it (the till): the rows' places said again.
    m_loggedRows.clear();
    logShown();
}

void OrdersScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRefresh();
    // A new size can move the rows, so their places are logged again even if the tabs and cards
    // are the same.
    logShown();
}

// A swipe across a tab's page turns to the neighbouring tab, the way the
// text reads.
bool OrdersScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Kept in global coordinates, so the press and the release compare even when the content
        // has scrolled in between.
        m_swipeFrom = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint moved = static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_swipeFrom;
        // Turns at 80 pixels or more sideways, if that is also more than twice the way up or down:
        // 90 by 40 turns the page, 90 by 45 does not, since 90 is not above 90.
        if (std::abs(moved.x()) >= kSwipe && std::abs(moved.x()) > 2 * std::abs(moved.y())) {
            // A move to the left goes forward in left-to-right text and back in right-to-left
            // text, where the two tests cancel out.
            const bool forward = (moved.x() < 0) != (layoutDirection() == Qt::RightToLeft);
            setTab(currentTab() + (forward ? 1 : -1));
        }
    }
    // The swipe does not consume the event, so the page still handles the press and the release as
    // usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace velk::floor
