/*
 * Keeps the state behind the orders board and passes store changes and a timer tick on to the page
 * as one changed() signal. The lists are read from the store at each call, while the unpaid checks
 * and the offline flag are kept here and set by load(). Card builders hand out tap handlers that
 * may outlive the board, so these hold a guarded pointer and test it when tapped. Coroutines do
 * the same after each wait: first whether the board still exists, then whether it has closed. A
 * successful action ends in a fresh load.
 */
#include "floor/board/orders_board.h"

#include "core/service/api_rejected.h"
#include "core/service/order_requests.h"
#include "floor/board/banquet_cards.h"
#include "floor/board/banquet_moves.h"
#include "floor/board/delivery_cards.h"
#include "floor/board/delivery_moves.h"
#include "floor/board/outbox_cards.h"
#include "i18n/current_language.h"
#include "i18n/orders_l.h"
#include "i18n/string_table.h"
#include "i18n/till_money_l.h"
#include "platform/clock.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"

#include <QPointer>

namespace velk::floor {

namespace {

// The same keys serve reading the cache and refreshing it; if the two differed, the tabs would
// never see what load() fetched.
const QString kDeliveries = QStringLiteral("deliveries");
const QString kBanquets = QStringLiteral("banquets");

QString withCount(const QString &name, std::optional<qsizetype> count)
{
    // The test is on whether a count exists, not on its value, so a loaded but empty list reads "
    // · 0" and an unloaded one shows the bare name.
    return count ? name + QStringLiteral(" · ") + QString::number(*count) : name;
}

QString boardClientUuid(const Json &entry)
{
    const auto it = entry.find("clientUuid");
    return it != entry.end() && it->is_string() ? json::toText(*it) : QString();
}

} // namespace

// The store is held by reference and must outlive the board. The timer is a child of the board and
// goes with it.
OrdersBoard::OrdersBoard(OfflineStore &store, ServiceClient api, RosterUser user, int initialTab,
                         BoardSeam seam, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_seam(std::move(seam))
    , m_tab(initialTab)
    , m_timer(new ClockTimer(this))
{
    connect(&store.feed(), &OrdersFeed::changed, this, &OrdersBoard::repaint);
    connect(&store.outbox(), &Outbox::changed, this, &OrdersBoard::repaint);
    connect(&store.lists(), &ListCaches::changed, this, &OrdersBoard::repaint);
    connect(&store, &OfflineStore::changed, this, &OrdersBoard::repaint); // the menu: names, currency
    connect(m_timer, &ClockTimer::timeout, this, &OrdersBoard::repaint);
    m_timer->start(kRepaintMs);
}

void OrdersBoard::repaint()
{
    if (!m_closed)
        Q_EMIT changed();
}

void OrdersBoard::toast(const QString &text, bool error) const
{
    if (!m_closed && m_seam.toast)
        m_seam.toast(text, error);
}

// Does not stop a load or action under way; those run on and find m_closed after their next wait.
// The null signal in each disconnect drops every connection from that sender to the board, so
// later store changes no longer reach it.
void OrdersBoard::close()
{
    m_closed = true;
    m_timer->stop();
    disconnect(&m_store.feed(), nullptr, this, nullptr);
    disconnect(&m_store.outbox(), nullptr, this, nullptr);
    disconnect(&m_store.lists(), nullptr, this, nullptr);
    disconnect(&m_store, nullptr, this, nullptr);
}

std::optional<QList<Json>> OrdersBoard::orders() const
{
    const OrdersFeed &feed = m_store.feed();
    const QList<Json> &active = feed.activeOrders();
    // An empty list is an answer only once the feed has loaded. Before that it would look like "no
    // orders", so nothing is returned, while a non-empty kept copy is shown at once.
    if (feed.ordersLoaded() || !active.isEmpty())
        return active;
    return std::nullopt;
}

std::optional<QList<Json>> OrdersBoard::deliveries() const
{
    return m_store.lists().cached(kDeliveries);
}

std::optional<QList<Json>> OrdersBoard::banquets() const
{
    return m_store.lists().cached(kBanquets);
}

QStringList OrdersBoard::tabLabels() const
{
    const OrdersL &t = ordersL();
    std::optional<qsizetype> open;
    if (const std::optional<QList<Json>> list = deliveries()) {
        // Counting starts only when the list exists. Each delivery not marked "delivered" counts
        // as open, including one without a status: three deliveries with one delivered give 2.
        open = 0;
        for (const Json &delivery : *list) {
            const auto status = delivery.find("deliveryStatus");
            if (!(status != delivery.end() && status->is_string() &&
                  status->get<std::string>() == "delivered"))
                ++*open;
        }
    }
    const std::optional<QList<Json>> active = orders();
    const std::optional<QList<Json>> booked = banquets();
    return {withCount(t.ordersTab, active ? std::optional(active->size()) : std::nullopt),
            withCount(t.deliveriesTab, open),
            withCount(t.banquetsTab, booked ? std::optional(booked->size()) : std::nullopt)};
}

OrderRowText OrdersBoard::text() const
{
    return OrderRowText(m_store.menu(), currentLanguage(), Clock::instance().now());
}

// The handlers call non-const members later, long after this const method has returned, hence the
// const_cast and the guarded pointer instead of a plain this.
QList<BoardCard> OrdersBoard::rejectedCards() const
{
    const OrderRowText rows = text();
    const OutboxCards cards(rows);
    const TillMoneyL &money = tillMoneyL();
    QPointer<OrdersBoard> self(const_cast<OrdersBoard *>(this));
    QList<BoardCard> out;
    for (const Json &entry : m_store.outbox().rejected()) {
        BoardCard card = cards.rejected(entry);
        const QString uuid = boardClientUuid(entry);
        // By the entry's key, not its place: the list may change before the tap.
        const auto act = [self, uuid](void (OrdersBoard::*what)(const QString &)) -> std::function<void()> {
            // Without a clientUuid there is nothing to find the entry by, so the button gets an
            // empty function. Whoever runs onTap has to test it first.
            if (uuid.isEmpty())
                return {};
            return [self, uuid, what] {
                if (self)
                    (self->*what)(uuid);
            };
        };
        card.actions = {{.label = money.retry, .onTap = act(&OrdersBoard::retry), .primary = true},
                        {.label = ordersL().hide, .onTap = act(&OrdersBoard::dismiss)}};
        card.oneTap = true;
        out.append(std::move(card));
    }
    return out;
}

QList<BoardCard> OrdersBoard::pendingCards() const
{
    const OrderRowText rows = text();
    const OutboxCards cards(rows);
    QList<BoardCard> out;
    for (const Json &entry : m_store.outbox().pending())
        out.append(cards.pending(entry));
    return out;
}

QList<BoardCard> OrdersBoard::deliveryCards() const
{
    const OrderRowText rows = text();
    const DeliveryCards cards(rows);
    QPointer<OrdersBoard> self(const_cast<OrdersBoard *>(this));
    QList<BoardCard> out;
    for (const Json &delivery : deliveries().value_or(QList<Json>())) {
        if (!delivery.is_object())
            continue;
        // Each handler keeps its own copy of the delivery, because the list it came from is a
        // local copy that is gone by the time of the tap. The member pointer lets one helper serve
        // all three buttons.
        const auto tapFor = [self, delivery](QCoro::Task<> (DeliveryMoves::*what)(Json)) {
            return [self, delivery, what] {
                if (self) {
                    DeliveryMoves moves(*self);
                    (moves.*what)(delivery); // runs on; the moves hold the board, not this object
                }
            };
        };
        out.append(cards.card(delivery, {.sendOut = tapFor(&DeliveryMoves::sendOut),
                                         .delivered = tapFor(&DeliveryMoves::delivered),
                                         .pay = tapFor(&DeliveryMoves::pay)}));
    }
    return out;
}

QList<BoardCard> OrdersBoard::banquetCards() const
{
    const OrderRowText rows = text();
    const BanquetCards cards(rows);
    QPointer<OrdersBoard> self(const_cast<OrdersBoard *>(this));
    QList<BoardCard> out;
    for (const Json &banquet : banquets().value_or(QList<Json>())) {
        if (!banquet.is_object())
            continue;
        BoardCard card = cards.card(banquet, {.open =
                                                  [self, banquet] {
                                                      // The moves object is a temporary that is gone once
                                                      // the handler returns; the banquet is a copy held by
                                                      // the handler.
                                                      if (self)
                                                          BanquetMoves(*self).open(banquet);
                                                  },
                                              .cancel =
                                                  [self, banquet] {
                                                      if (self)
                                                          BanquetMoves(*self).cancel(banquet);
                                                  }});
        out.append(std::move(card));
    }
    return out;
}

int OrdersBoard::pendingCount() const
{
    return m_store.outbox().pendingCount();
}

// The message confirms only that the entry was queued again, not that the service has accepted it.
void OrdersBoard::retry(const QString &clientUuid)
{
    m_store.outbox().retryRejected(clientUuid);
    if (m_seam.info)
        m_seam.info(tillMoneyL().queuedAgain);
}

void OrdersBoard::dismiss(const QString &clientUuid)
{
    m_store.outbox().dismissRejected(clientUuid);
}

// Loads may overlap. Each takes a growing number at its start, and that number decides at the end
// whether its results may still replace what is shown.
QCoro::Task<> OrdersBoard::load()
{
    QPointer<OrdersBoard> self(this);
    const quint64 mine = ++m_loadsStarted;
    // A counter and not a flag, so loading() stays true until the last overlapping load ends.
    // Every exit on which the board still exists has to take its one off again.
    ++m_running;
    repaint();
    // Local copies keep the later steps from reaching through this: the board may be destroyed
    // during a wait, while the coroutine's own frame lives on.
    OfflineStore &store = m_store;
    const ServiceClient api = m_api;
    store.outbox().flush(); // nobody waits: the replay runs on its own

    // The store comes in as a parameter, not a capture, because a coroutine lambda's captures live
    // in the lambda object and not in the coroutine's frame. Success is read from the feed after
    // the refresh has ended.
    const auto ordersFresh = [](OfflineStore &s) -> QCoro::Task<bool> {
        co_await s.feed().refreshOrders();
        co_return s.feed().ordersLoaded();
    };
    // Named, not temporaries of the co_await: they must outlive the wait.
    const ListCaches::Fetch fetchDeliveries = [](ServiceClient client) -> QCoro::Task<Json> {
        co_return co_await OrderRequests(client).fetchDeliveries();
    };
    const ListCaches::Fetch fetchBanquets = [](ServiceClient client) -> QCoro::Task<Json> {
        co_return co_await OrderRequests(client).fetchBanquets();
    };
    // Started together; each is waited out before anything of the board is read.
    auto ordersRefresh = ordersFresh(store);
    auto deliveriesRefresh = store.lists().refresh(kDeliveries, fetchDeliveries);
    auto banquetsRefresh = store.lists().refresh(kBanquets, fetchBanquets);
    const bool ordersOk = co_await std::move(ordersRefresh);
    const bool deliveriesOk = co_await std::move(deliveriesRefresh);
    const bool banquetsOk = co_await std::move(banquetsRefresh);
    // The pointer is tested before m_closed, which cannot be read once the board is gone. A closed
    // board that still exists gets its running count corrected.
    if (!self || m_closed) {
        if (self)
            --m_running;
        co_return;
    }

    // Stays unset when the fetch fails, which is different from an empty list: unset keeps the
    // checks already shown, while empty clears them.
    std::optional<QList<Json>> checks;
    QSet<QString> active;
    // Read after the refreshes, so the ids come from the feed as it stands now and not as it was
    // when the load began.
    if (const std::optional<QList<Json>> rows = orders()) {
        for (const Json &order : *rows) {
            const auto id = order.find("id");
            if (id != order.end() && !id->is_null())
                active.insert(json::toText(*id));
        }
    }
    try {
        const Json fetched = co_await OrderRequests(api).fetchUnpaidChecks();
        QList<Json> kept;
        for (const Json &check : fetched) {
            if (!check.is_object())
                continue;
            // One shared id is enough to leave a check out: with orders 7 and 9 on it and only 9
            // active, it is dropped, since that order already has a row. A check without orderIds
            // is kept.
            bool shownAsActive = false;
            if (const auto ids = check.find("orderIds"); ids != check.end() && ids->is_array()) {
                for (const Json &id : *ids)
                    shownAsActive = shownAsActive || (!id.is_null() && active.contains(json::toText(id)));
            }
            if (!shownAsActive)
                kept.append(check);
        }
        checks = std::move(kept);
    } catch (const std::exception &) {
        // The list shown stays; the offline flag speaks for the connection.
    }
    // The board may have gone during the fetch, so this comes before the counter is touched. The
    // count then drops even on a closed board.
    if (!self)
        co_return;
    --m_running;
    if (m_closed)
        co_return;
    // A load that started later and has already landed knows better.
    if (mine > m_loadApplied) {
        // If loads 1 and 2 overlap and 2 lands first, this becomes 2, and load 1 then fails the
        // test and changes nothing. Landing in order, both apply.
        m_loadApplied = mine;
        if (checks)
            m_unpaid = std::move(*checks);
        // Covers the three refreshes only; a failed fetch of the unpaid checks does not by itself
        // mark the board offline.
        m_offline = !(ordersOk && deliveriesOk && banquetsOk);
    }
    repaint();
}

// Both outcomes are recorded first and reported after a single test that the board is still there
// and open. The action is a by-value parameter, so its captures live in this coroutine's frame
// through the wait.
QCoro::Task<> OrdersBoard::run(std::function<QCoro::Task<>()> action, QString successText, bool money)
{
    QPointer<OrdersBoard> self(this);
    std::optional<QString> failure;
    try {
        if (m_seam.underBusy)
            co_await m_seam.underBusy(std::move(action));
        else
            co_await action();
    } catch (const ApiRejected &refused) {
        // A refusal shows the service's own words, while any other standard exception is reported
        // as a lost connection.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = ordersL().noConnection;
    }
    // The action itself has already run by now; leaving here only drops the sound, the toast and
    // the reload.
    if (!self || m_closed)
        co_return;
    if (failure) {
        if (m_seam.toast)
            m_seam.toast(*failure, true);
        co_return;
    }
    if (money && m_seam.successSound)
        m_seam.successSound();
    if (m_seam.toast)
        m_seam.toast(successText, false);
    // Reached only on success, so a failed action leaves the lists as they were. Since the load is
    // awaited, whoever awaits run() resumes after the fresh data has landed.
    co_await load();
}

} // namespace velk::floor
