// The till screen's bottom bar: what it is given after every change and what
// its buttons do.

#include "till/ui/screen/till_screen.h"

#include "core/menu/menu.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "till/bar/till_bar_model.h"
#include "till/session/till_session.h"
#include "till/ui/order/order_panel.h"
#include "till/ui/screen/sale_roads.h"
#include "till/ui/screen/till_bottom_bar.h"
#include "till/ui/screen/till_screen_seams.h"

#include <QPointer>
#include <QVBoxLayout>

namespace velk::till {

namespace {

constexpr int kCheckWidth = 420;
constexpr int kCheckPanelHeight = 640;

} // namespace

void TillScreen::buildBottomBar()
{
    auto *slot = new QVBoxLayout(m_bar);
    slot->setContentsMargins(0, 0, 0, 0);
    m_bottomBar = new TillBottomBar(m_bar);
    slot->addWidget(m_bottomBar);
    // These are plain callbacks, not signal connections, so Qt does not drop them with the screen.
    // The QPointer turns null instead, and each callback checks it before touching the screen.
    QPointer<TillScreen> self(this);
    m_bottomBar->onBack = [self] {
        if (self)
            self->back();
    };
    m_bottomBar->onPay = [self] {
        if (self)
            self->m_roads->pay();
    };
    m_bottomBar->onAction = [self](TillBarButton::Action action) {
        if (self)
            self->barAction(action);
    };
    // The feed's count of new orders can change without the session changing, so the bar is
    // refreshed from here too. Passing this as the context ends the connection with the screen,
    // which the feed outlives.
    connect(&OfflineStore::instance().feed(), &OrdersFeed::changed, this, [this] { showBar(); });
}

void TillScreen::showBar()
{
    // The shared pointer keeps the menu alive while its raw pointer is in use below. Without a
    // menu the bar keeps what it last showed.
    const std::shared_ptr<const Menu> menu = m_session->menu();
    if (!menu)
        return;
    // The window's width decides, not this widget's: at 900 the bar is wide, at 899 narrow.
    const int screen = window() ? window()->width() : width();
    TillBarInputs inputs =
        TillBarModel::inputs(m_session->active(), menu.get(), m_session->user(), isWide(screen),
                             OfflineStore::instance().feed().newOrders(), int(m_session->parked().size()));
    // The tables and the orders board are other areas' screens, reached
    // through the seams; the board is not built yet.
    const TillScreenSeams *seams = tillScreenSeams();
    // With no seams all three are false; with seams but no orders board, only ordersBoard is.
    inputs.tablesScreen = seams != nullptr;
    inputs.ordersBoard = seams && seams->hasOrdersBoard();
    inputs.toolsHub = seams != nullptr;
    m_bottomBar->setData(inputs);
}

void TillScreen::barAction(TillBarButton::Action action)
{
    using A = TillBarButton::Action;
    // The coroutines started here are not awaited: each runs to its first wait, then control
    // returns to the bar while the rest continues later.
    switch (action) {
    case A::Check:
        showCheck();
        break;
    case A::Orders:
        openOrders();
        break;
    case A::Tables:
        if (TillScreenSeams *seams = tillScreenSeams())
            seams->openTables(this, m_session->api(), m_session->user());
        break;
    case A::Tools:
        openTools();
        break;
    case A::Priority:
        // The flip runs inside update() because the screen redraws after session updates; a bare
        // assignment would leave the bar showing the old state.
        m_session->update([this] { m_session->active().priority = !m_session->active().priority; });
        break;
    case A::Kitchen:
        m_roads->sendToKitchen();
        break;
    case A::Prepay:
        m_roads->prepay();
        break;
    case A::Delivery:
        delivery();
        break;
    case A::PreCheck:
        m_roads->preCheck();
        break;
    case A::Reprint:
        m_roads->reprint();
        break;
    case A::Parked:
        showParked();
        break;
    case A::Banquet:
        banquet();
        break;
    case A::More:
        break;
    }
}

QCoro::Task<> TillScreen::openTools()
{
    TillScreenSeams *seams = tillScreenSeams();
    if (!seams)
        co_return;
    QPointer<TillScreen> self(this);
    const std::optional<QString> result =
        co_await seams->openTools(this, m_session->api(), m_session->user());
    // The screen may be destroyed while the tools are open, so self is tested before this is used.
    // An empty result compares unequal to the string and ends here too.
    if (!self || result != QStringLiteral("switch-cashier") || !Navigator::isShown(this))
        co_return;
    co_await lock();
}

QCoro::Task<> TillScreen::showCheck()
{
    QPointer<TillScreen> self(this);
    const ModalBuilder build = [self](QWidget *modal) -> QWidget * {
        auto *box = new QWidget(modal);
        box->setFixedHeight(kCheckPanelHeight);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        // The builder has to return a widget even when the screen has gone, so the modal gets an
        // empty box.
        if (!self)
            return box;
        OrderPanel *panel = self->buildPanel(box);
        column->addWidget(panel);
        // Held as a QPointer, this clears itself when the modal deletes the panel.
        self->m_checkPanel = panel;
        // Filled at once, since otherwise the panel would stay blank until the next change.
        if (const std::shared_ptr<const Menu> menu = self->m_session->menu())
            self->fillPanel(*panel, *menu);
        return box;
    };
    ModalOptions options;
    options.title = QString();
    options.showClose = true;
    options.maxHeightFactor = 0.92;
    co_await showCenteredModal<bool>(this, build, kCheckWidth, options);
}

} // namespace velk::till
