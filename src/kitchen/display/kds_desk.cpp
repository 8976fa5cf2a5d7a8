/*
 * Keeps the kitchen board's state on top of the store's order feed and turns taps into outbox
 * entries or service requests. Taps on a dish or a header meet in advance(), which records the
 * earlier states for undo() and queues the change. Cancellations and removals are coroutines that
 * ask for a reason, call the service and then refresh the feed; after a wait they check that the
 * desk still exists before using its members. Changes from the store and the desk's own moves meet
 * in notify(), which marks the cached order list stale before it signals.
 */
#include "kitchen/display/kds_desk.h"
#include "floor/floor_name.h"

#include "core/menu/menu.h"
#include "core/service/api_rejected.h"
#include "core/service/order_requests.h"
#include "i18n/floor_l.h"
#include "i18n/offline_ops_l.h"
#include "kitchen/display/kds_rules.h"
#include "platform/clock.h"
#include "sync/lenient_json.h"
#include "sync/live_refresh.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/outbox_entries.h"

#include <QPointer>

#include <cmath>

namespace velk::kitchen {

namespace lenient = sync::lenient;

namespace {

QString removingKey(const QString &orderId, const QString &itemId)
{
    // The line break keeps the ids apart: "1" with "23" and "12" with "3" would otherwise give the
    // same key.
    return orderId + u'\n' + itemId;
}

} // namespace

KdsDesk::KdsDesk(OfflineStore &store, ServiceClient api, KdsSeam seam, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_api(std::move(api))
    , m_seam(std::move(seam))
{
    connect(&store.feed(), &OrdersFeed::changed, this, &KdsDesk::notify);
    connect(&store.outbox(), &Outbox::changed, this, &KdsDesk::notify);
    connect(&store, &OfflineStore::changed, this, &KdsDesk::notify); // the menu: capabilities
}

KdsDesk::~KdsDesk()
{
    close();
}

void KdsDesk::start()
{
    // A second call would add another refresh and timer beside the first, and a closed desk cannot
    // be started again.
    if (m_closed || m_live)
        return;
    // The refresh callback holds this guarded pointer instead of `this`, so a call that comes
    // after the desk is destroyed does nothing.
    QPointer<KdsDesk> self(this);
    m_live = new sync::LiveRefresh(
        m_api.locationId,
        [self]() -> QCoro::Task<> {
            if (self)
                co_await self->refresh();
        },
        sync::LiveRefresh::kDefaultFallbackMs, this);
    m_tick = new ClockTimer(this);
    connect(m_tick, &ClockTimer::timeout, this, [this] {
        if (!m_closed)
            Q_EMIT ticked();
    });
    m_tick->start(kTickMs);
    m_live->start();
}

void KdsDesk::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_live)
        m_live->stop();
    if (m_tick)
        m_tick->stop();
    // From here on store changes no longer reach notify(); the store and its feed and outbox are
    // not owned here and carry on.
    disconnect(&m_store.feed(), nullptr, this, nullptr);
    disconnect(&m_store.outbox(), nullptr, this, nullptr);
    disconnect(&m_store, nullptr, this, nullptr);
}

bool KdsDesk::ticking() const
{
    return m_tick && m_tick->isActive();
}

void KdsDesk::notify()
{
    // The mark is set before the signal, because a slot that calls orders() at once must get a
    // rebuilt list.
    m_shownStale = true;
    if (!m_closed)
        Q_EMIT changed();
}

const QList<Json> &KdsDesk::orders() const
{
    const QList<Json> &feed = m_store.feed().activeOrders();
    // With no removal under way the feed's own list is returned without a copy. Otherwise a
    // filtered copy is kept and rebuilt only after notify(), so a change to m_removing must be
    // followed by that call.
    if (m_removing.isEmpty())
        return feed;
    if (m_shownStale) {
        m_shown = feed;
        for (Json &order : m_shown) {
            const QString orderId = KdsRules::text(order, "id");
            // An order without an array of items is left as it is; contains() is asked first
            // because operator[] would add the missing key.
            if (Json *items = order.is_object() && order.contains("items") ? &order["items"] : nullptr;
                items && items->is_array()) {
                items->erase(std::remove_if(items->begin(), items->end(),
                                            [&](const Json &item) {
                                                return m_removing.contains(
                                                    removingKey(orderId, KdsRules::text(item, "id")));
                                            }),
                             items->end());
            }
        }
        m_shownStale = false;
    }
    return m_shown;
}

QList<const Json *> KdsDesk::cards() const
{
    // The pointers lead into the list that orders() returns, so they must not be kept past the
    // next change.
    return KdsRules::activeCards(orders(), m_station);
}

QStringList KdsDesk::stations() const
{
    return KdsRules::stations(orders());
}

void KdsDesk::setStation(std::optional<QString> station)
{
    m_station = std::move(station);
    notify();
}

void KdsDesk::setDishesView(bool on)
{
    m_dishes = on;
    notify();
}

bool KdsDesk::waiting() const
{
    // Once the feed has been read, an empty list is neither waiting nor offline: there are simply
    // no orders.
    return m_store.feed().activeOrders().isEmpty() && !m_store.feed().ordersLoaded();
}

bool KdsDesk::offline() const
{
    return !m_store.feed().activeOrders().isEmpty() && !m_store.feed().ordersLoaded();
}

bool KdsDesk::loaded() const
{
    return m_store.feed().ordersLoaded();
}

void KdsDesk::tapItem(const Json &order, const QString &itemId)
{
    // Ids are in flight only while advance() is inside the outbox call, so this stops a tap on the
    // same dish raised from within it.
    if (m_closed || m_inFlight.contains(itemId))
        return;
    for (const Json &item : lenient::list(order, "items")) {
        if (KdsRules::text(item, "id") != itemId)
            continue;
        const QString state = KdsRules::prepStatus(item);
        // The state comes from the order passed in: a dish at "ready" goes to "new", and the undo
        // entry remembers "ready". An id not found in the order changes nothing.
        advance(KdsRules::text(order, "id"), {{itemId, state}}, KdsRules::nextStatus(state));
        return;
    }
}

void KdsDesk::tapHeader(const Json &order)
{
    if (m_closed)
        return;
    // Each dish keeps its own earlier state, since one card can mix "new" and "in_progress" and
    // undo() has to restore both.
    QList<std::pair<QString, QString>> before;
    for (const Json *item : KdsRules::itemsToCook(order, m_station))
        before.append({KdsRules::text(*item, "id"), KdsRules::prepStatus(*item)});
    advance(KdsRules::text(order, "id"), before, QStringLiteral("ready"));
}

bool KdsDesk::advance(const QString &orderId, const QList<std::pair<QString, QString>> &before,
                      const QString &state)
{
    // Returning before the push keeps a header tap with nothing left to cook from leaving an empty
    // undo step.
    if (before.isEmpty())
        return false;
    QStringList ids;
    for (const auto &[id, earlier] : before)
        ids.append(id);
    m_undo.append({orderId, before});
    // The 31st entry pushes out the oldest.
    if (m_undo.size() > kUndoKept)
        m_undo.removeFirst();
    for (const QString &id : ids)
        m_inFlight.insert(id);
    // The outbox stores the entry before it returns; the feed's view lays it
    // over the order, so the dish shows its new state from here on.
    const bool queued = m_store.outbox().enqueueItemsStatus(orderId, ids, state);
    // Released before notify(), so the repaint it asks for no longer sees these dishes as in
    // flight.
    for (const QString &id : ids)
        m_inFlight.remove(id);
    if (!queued) // nothing changed: nothing to take back
        m_undo.removeLast();
    notify();
    return queued;
}

void KdsDesk::undo()
{
    if (m_closed)
        return;
    if (m_undo.isEmpty()) {
        // The page may leave a seam function unset, and calling an empty std::function throws.
        if (m_seam.toast)
            m_seam.toast(floorL().nothingToUndo, false);
        return;
    }
    const KdsUndoEntry entry = m_undo.takeLast();
    // These entries go straight to the outbox and not through advance(), so an undo leaves no undo
    // entry of its own. A header tap over two "new" dishes and one "in_progress" dish is taken
    // back by two entries.
    for (const auto &[state, ids] : entry.groups())
        m_store.outbox().enqueueOrder(sync::outbox::itemsStatus(entry.orderId, ids, state));
    notify();
}

QCoro::Task<> KdsDesk::refresh()
{
    QPointer<KdsDesk> self(this);
    co_await m_store.feed().refreshOrders();
    if (!self)
        co_return;
}

// The order is taken by value because the coroutine waits on the dialog, by which time the
// caller's object may be gone.
QCoro::Task<> KdsDesk::cancelOrder(Json order)
{
    QPointer<KdsDesk> self(this);
    if (m_closed || !m_seam.pickReason)
        co_return;
    const FloorL &t = floorL();
    const QString id = KdsRules::text(order, "id");
    const QString title =
        t.cancelOrderTitle + QStringLiteral(" №") + json::toText(lenient::orNull(order, "number")) + u'?';
    const std::optional<QString> reason =
        co_await m_seam.pickReason(title, t.stockReturned, t.cancelOrderButton);
    if (!self || m_closed || !reason)
        co_return;

    // Where the order stood, to put it back when the cancellation ends
    // neither taken nor queued.
    OrdersFeed &feed = m_store.feed();
    // The position is looked up after the dialog, as the feed can change while it is open. The
    // index, the copy and the replacement counter must all be taken before removeOrder() changes
    // the list.
    const QList<Json> &stored = feed.storedOrders();
    qsizetype at = -1;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (KdsRules::text(stored[i], "id") == id) {
            at = i;
            break;
        }
    }
    const Json kept = at >= 0 ? stored[at] : Json();
    const quint64 replaced = feed.ordersReplaced();
    feed.removeOrder(id);

    bool putBack = false;
    std::optional<QString> error;
    std::optional<QString> info;
    try {
        const QString status = QStringLiteral("cancelled");
        co_await OrderRequests(m_api).setOrderStatus(id, status, std::nullopt, *reason);
    } catch (const ApiRejected &refused) {
        // A refusal is an answer from the service, so the cancellation is not queued and the order
        // goes back.
        error = refused.text();
        putBack = true;
    } catch (const std::exception &) {
        // Any other exception counts as no answer. Without a menu the offline operations are taken
        // as not allowed.
        const std::shared_ptr<const Menu> menu = self ? m_store.menu() : nullptr;
        const bool offlineOps = menu && menu->capabilities.offlineOps;
        const std::optional<QString> tableId = lenient::text(order, "tableId");
        const std::optional<double> total = lenient::number(order, "total");
        // llround is undefined for results outside 64 bits, so a missing, infinite or huge total
        // becomes 0; 149.5 becomes 150.
        const qint64 whole =
            total && std::isfinite(*total) && std::abs(*total) < 9e18 ? std::llround(*total) : 0;
        // The tests run left to right, so nothing is queued unless the desk exists and offline
        // operations are allowed; a failed enqueue ends like a lost connection.
        if (self && offlineOps && m_store.outbox().enqueueCancelOrder(id, *reason, tableId, whole)) {
            info = offlineOpsL().cancelledOffline;
        } else {
            error = floorL().noConnection;
            putBack = true;
        }
    }
    if (!self)
        co_return;
    // This runs on a closed desk too, because the feed belongs to the store. An index of −1 means
    // the order had already left the feed and there is nothing to restore.
    if (putBack && at >= 0)
        m_store.feed().putBackOrder(at, kept, replaced);
    if (!m_closed && m_seam.toast) {
        if (error)
            m_seam.toast(*error, true);
        else if (info)
            m_seam.toast(*info, true);
    }
    co_await refresh();
}

QCoro::Task<> KdsDesk::removeItem(Json order, QString itemId)
{
    QPointer<KdsDesk> self(this);
    if (m_closed || !m_seam.pickReason || !KdsRules::offersRemoval(order))
        co_return;
    QString name;
    for (const Json &item : lenient::list(order, "items")) {
        if (KdsRules::text(item, "id") == itemId)
            name = floorName(lenient::orNull(item, "name"));
    }
    const FloorL &t = floorL();
    const std::optional<QString> reason = co_await m_seam.pickReason(t.removeItemTitle, name, t.remove);
    if (!self || m_closed || !reason)
        co_return;

    const QString orderId = KdsRules::text(order, "id");
    const QString key = removingKey(orderId, itemId);
    // Hides the dish at once; the feed itself is not touched, so a failure needs no putting back.
    m_removing.insert(key);
    notify();
    std::optional<QString> error;
    try {
        co_await OrderRequests(m_api).removeOrderItem(orderId, itemId, *reason);
    } catch (const ApiRejected &refused) {
        error = refused.text();
    } catch (const std::exception &) {
        error = floorL().noConnection;
    }
    if (!self)
        co_return;
    if (error && !m_closed && m_seam.toast)
        m_seam.toast(*error, true);
    // The key stays in m_removing during this read; dropping it earlier would bring the dish back
    // for a moment from the old list.
    co_await refresh();
    if (!self)
        co_return;
    // The feed now says whether the dish is gone; without an answer it shows
    // the dish again.
    m_removing.remove(key);
    notify();
}

} // namespace velk::kitchen
