// The till's parked orders and their holds on the service, and banquets
// booked from the till or opened in it.

#include "till/session/till_session.h"

#include "core/menu/menu.h"
#include "core/menu/pricing_context.h"
#include "core/service/api_rejected.h"
#include "core/service/order_requests.h"
#include "core/service/table_requests.h"
#include "i18n/l.h"
#include "i18n/till_money_l.h"
#include "platform/clock.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "till/holds/reservation_orders.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velk::till {

namespace {

// Releasing and loading share this one cache key, so a hold taken out by releaseHold() is also
// gone from the list the next fetchHolds() reads first.
const QString kHolds = u"holds"_s;

// Never throws for a malformed entry: a non-object, a missing id or a non-string id gives none,
// which equals no real id in the comparisons below.
std::optional<QString> idOf(const Json &hold)
{
    if (!hold.is_object())
        return std::nullopt;
    const auto found = hold.find("id");
    if (found == hold.end() || !found->is_string())
        return std::nullopt;
    return json::toQString(found->get<std::string>());
}

// The order's client reference a listed hold carries, if it reads as one.
std::optional<QString> clientIdOf(const Json &hold)
{
    try {
        return json::opt<QString>(reservation::preorderOf(hold), "clientId");
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

// The index holds only until m_parked next changes, so callers look it up afresh after a wait
// instead of keeping it.
qsizetype TillSession::parkedIndex(const QString &clientUuid) const
{
    for (qsizetype i = 0; i < m_parked.size(); ++i) {
        if (m_parked[i].clientUuid == clientUuid)
            return i;
    }
    return -1;
}

// An order counts while its id is unset, which includes one whose save is still running or was
// refused.
int TillSession::unheldParkedCount() const
{
    return int(
        std::count_if(m_parked.cbegin(), m_parked.cend(), [](const TillOrder &order) { return !order.id; }));
}

void TillSession::park()
{
    // The task is dropped, not awaited: a QCoro task starts at once and runs on after its handle
    // is gone.
    parkAndSave();
}

QCoro::Task<> TillSession::parkAndSave()
{
    if (m_active.isEmpty())
        co_return;
    // Copied first, because the update below puts a new order with its own reference into
    // m_active.
    const QString uuid = m_active.clientUuid;
    update([&] {
        // A hold id it carries belongs to a hold already taken up; the one
        // saved now gives it a new one.
        m_active.id.reset();
        m_parked.append(m_active);
        m_active = newOrder();
        m_selectedLine.reset();
        m_currentGuest = 1;
    });
    // Reached when an order is parked, reopened and parked again before the first save is
    // answered. A second save would leave two holds for it; takeHoldId() finds the order parked
    // again and gives it the first id.
    if (m_savingHolds.contains(uuid))
        co_return; // the first save's answer names the one hold of this order
    if (m_unsavedHolds.contains(uuid)) {
        co_await loadHolds(); // the save may have landed: adopt it, else save again
        co_return;
    }
    co_await persistHold(uuid);
}

// The reference is taken by value because the coroutine outlives the caller's string.
QCoro::Task<> TillSession::persistHold(QString clientUuid)
{
    const qsizetype at = parkedIndex(clientUuid);
    if (at < 0)
        co_return;
    // Built before the wait: afterwards the order may have been reopened and the index may point
    // at another one.
    const Json fields = reservation::holdFields(m_parked[at], m_user.id, Clock::instance().now());
    m_savingHolds.insert(clientUuid);
    m_unsavedHolds.remove(clientUuid);
    QPointer<TillSession> self(this);
    std::optional<QString> holdId;
    bool refused = false;
    try {
        holdId = co_await OrderRequests(m_api).createHold(fields);
    } catch (const ApiRejected &) {
        // A refusal is an answer, so nothing is retried and the order stays parked without an id.
        // Any other exception leaves open whether the hold was stored.
        refused = true;
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    m_savingHolds.remove(clientUuid);
    if (refused) {
        Q_EMIT holdTrouble(tillMoneyL().holdParkedHereOnly);
        co_return;
    }
    if (!holdId) {
        // Saving again blindly could store the hold twice, so the reference waits here until
        // settleHolds() can compare it with the service's list.
        m_unsavedHolds.insert(clientUuid);
        co_return;
    }
    takeHoldId(clientUuid, *holdId);
}

void TillSession::takeHoldId(const QString &clientUuid, const QString &holdId)
{
    const qsizetype at = parkedIndex(clientUuid);
    if (at >= 0) {
        update([&] { m_parked[at].id = holdId; });
        return;
    }
    // Reopened or sent before the answer came: nobody is to find it.
    if (m_active.clientUuid == clientUuid)
        m_active.id = holdId;
    releaseHold(holdId);
}

QCoro::Task<> TillSession::releaseHold(QString holdId)
{
    // Marked before the wait, so that a load running meanwhile skips this hold even if the service
    // still lists it.
    m_releasedHolds.insert(holdId);
    m_unreleased.remove(holdId);
    // Without this the cached list would offer the hold again at the next load.
    m_context.store.lists().patch(kHolds, [&](QList<Json> list) {
        list.removeIf([&](const Json &hold) { return idOf(hold) == holdId; });
        return list;
    });
    QPointer<TillSession> self(this);
    bool answered = true;
    bool failed = false;
    try {
        co_await TableRequests(m_api).setReservationStatus(holdId, u"cancelled"_s);
    } catch (const ApiRejected &) {
        // A refusal is reported but not tried again; only a release without an answer goes back
        // into m_unreleased.
        failed = true;
    } catch (const std::exception &) {
        failed = true;
        answered = false;
    }
    if (!self || !failed)
        co_return;
    if (!answered)
        m_unreleased.insert(holdId);
    Q_EMIT holdTrouble(tillMoneyL().holdNotReleased);
}

QCoro::Task<> TillSession::loadHolds()
{
    // The load starts at once, while this is certainly there; it checks
    // for itself after each wait.
    co_await m_holdsLoad.run([this] { return fetchHolds(); });
}

QCoro::Task<bool> TillSession::fetchHolds()
{
    QPointer<TillSession> self(this);
    ListCaches &lists = m_context.store.lists();
    // Cached holds are shown before the service is asked. The orders they add are provisional and
    // noted in m_heldOrders; when the refresh fails they stay noted, so a later successful load
    // can still drop them.
    if (const std::optional<QList<Json>> cached = lists.cached(kHolds)) {
        for (const TillOrder &order : applyHolds(*cached))
            m_heldOrders.insert(order.clientUuid);
    }
    const bool refreshed = co_await lists.refresh(
        kHolds, [](ServiceClient client) { return OrderRequests(client).fetchHolds(); });
    if (!self)
        co_return false;
    if (!refreshed)
        co_return false; // what the cache gave stays parked
    const QList<Json> fresh = lists.cached(kHolds).value_or(QList<Json>());
    QSet<QString> listed;
    for (const Json &hold : fresh) {
        if (const auto id = idOf(hold))
            listed.insert(*id);
    }
    // Only orders that came from the cache can go stale. If the cache gave holds A and B and the
    // service now lists only B, the order of A is dropped, while one parked here by hand stays.
    const auto stale = [&](const TillOrder &order) {
        return m_heldOrders.contains(order.clientUuid) && order.id && !listed.contains(*order.id);
    };
    if (std::any_of(m_parked.cbegin(), m_parked.cend(), stale))
        update([&] { m_parked.removeIf(stale); });
    m_heldOrders.clear();
    // Settling comes first, so ids adopted or released there are already known when applyHolds()
    // decides what to skip.
    settleHolds(fresh);
    applyHolds(fresh);
    co_return true;
}

void TillSession::settleHolds(const QList<Json> &listed)
{
    // Loops over a copy, since persistHold() and releaseHold() change these sets as they run. The
    // match is by client reference because the hold's id never arrived. An order neither listed
    // nor parked needs no hold and is just forgotten.
    for (const QString &uuid : QSet<QString>(m_unsavedHolds)) {
        const auto landed = std::find_if(listed.cbegin(), listed.cend(),
                                         [&](const Json &hold) { return clientIdOf(hold) == uuid; });
        m_unsavedHolds.remove(uuid);
        if (landed != listed.cend()) {
            if (const auto id = idOf(*landed))
                takeHoldId(uuid, *id);
        } else if (parkedIndex(uuid) >= 0) {
            persistHold(uuid);
        }
    }
    for (const QString &holdId : QSet<QString>(m_unreleased)) {
        if (std::any_of(listed.cbegin(), listed.cend(),
                        [&](const Json &hold) { return idOf(hold) == holdId; }))
            releaseHold(holdId);
        else
            m_unreleased.remove(holdId); // taken up meanwhile
    }
}

void TillSession::watchOnline()
{
    OfflineStore &store = m_context.store;
    m_wasOnline = store.online();
    connect(&store, &OfflineStore::changed, this, [this] {
        const bool online = m_context.store.online();
        // The store's signal also comes for other changes, so only the step from offline to online
        // counts, and a load starts only when a save or release is left to settle.
        const bool back = online && !m_wasOnline;
        m_wasOnline = online;
        if (back && (!m_unsavedHolds.isEmpty() || !m_unreleased.isEmpty()))
            loadHolds();
    });
}

QList<TillOrder> TillSession::applyHolds(const QList<Json> &holds)
{
    QList<TillOrder> added;
    const std::shared_ptr<const Menu> snapshot = menu();
    if (!snapshot)
        return added;
    const PricingContext pricing{.menu = snapshot, .at = Clock::instance().now().toLocalTime()};
    // Unsettled saves count as known even when their order is neither active nor parked; otherwise
    // an order reopened and sent could come back from its own hold.
    QSet<QString> clientIds = m_savingHolds + m_unsavedHolds;
    QSet<QString> holdIds = m_releasedHolds;
    const auto know = [&](const TillOrder &order) {
        clientIds.insert(order.clientUuid);
        if (order.id)
            holdIds.insert(*order.id);
    };
    know(m_active);
    for (const TillOrder &order : m_parked)
        know(order);
    for (const Json &hold : holds) {
        try {
            const QString id = json::req<QString>(json::reqObject(hold, "hold"), "id");
            const auto clientId = json::opt<QString>(reservation::preorderOf(hold), "clientId");
            if (holdIds.contains(id) || (clientId && clientIds.contains(*clientId)))
                continue;
            TillOrder order(0, pricing.at);
            reservation::fillFromHold(order, hold, pricing);
            // Recorded at once, so a hold listed twice is added once; an unreadable one has thrown
            // before this and leaves no trace.
            holdIds.insert(id);
            if (clientId)
                clientIds.insert(*clientId);
            added.append(std::move(order));
        } catch (const std::exception &) {
            // A hold that cannot be read is left on the service for a till
            // that can; the others load.
        }
    }
    if (added.isEmpty())
        return added;
    // Numbers are given only after reading, so unreadable holds use none: with the counter at 7
    // and two of three holds read, they get 7 and 8 and the counter ends at 9.
    for (TillOrder &order : added)
        order.number = m_orderCounter++;
    update([&] { m_parked.append(added); });
    return added;
}

void TillSession::openParked(const QString &clientUuid)
{
    const qsizetype at = parkedIndex(clientUuid);
    if (at < 0)
        return;
    const TillOrder chosen = m_parked[at];
    update([&] {
        m_parked.removeAt(at);
        if (!m_active.isEmpty()) {
            m_active.id.reset();
            m_parked.append(m_active);
        }
        m_active = chosen;
        m_selectedLine.reset();
        m_currentGuest = 1;
    });
    // No longer provisional: if it is parked again, a load must not drop it as a stale cached
    // order.
    m_heldOrders.remove(clientUuid);
    if (chosen.id)
        releaseHold(*chosen.id);
}

int TillSession::proposedBanquetGuests() const
{
    // One guest proposes 10, four guests propose 4.
    return m_active.guests >= 2 ? m_active.guests : 10;
}

QCoro::Task<std::optional<QString>> TillSession::saveBanquet(BanquetRecord banquet)
{
    const QString saved = m_active.clientUuid;
    const Json fields = reservation::banquetFields(m_active, banquet, m_user.id);
    QPointer<TillSession> self(this);
    try {
        co_await OrderRequests(m_api).createBanquet(fields);
    } catch (const ApiRejected &refused) {
        co_return refused.text();
    } catch (const std::exception &) {
        co_return l().banquetOnlineOnly;
    }
    // Another order may have become active during the wait; it is left alone, and the booking
    // still counts as saved.
    if (self && m_active.clientUuid == saved)
        update([&] { resetAfterSend(); });
    co_return std::nullopt;
}

std::optional<int> TillSession::openBanquet(const Json &reservation)
{
    const std::shared_ptr<const Menu> snapshot = menu();
    if (!snapshot)
        return std::nullopt;
    const PricingContext pricing{.menu = snapshot, .at = Clock::instance().now().toLocalTime()};
    TillOrder order(0, pricing.at);
    int dropped = 0;
    try {
        dropped = reservation::fillFromBanquet(order, reservation, pricing);
    } catch (const std::exception &) {
        // The order is still local here, so a failed read changes neither the session nor the
        // order counter.
        return std::nullopt;
    }
    order.number = m_orderCounter++;
    update([&] {
        if (!m_active.isEmpty()) {
            m_active.id.reset();
            m_parked.append(m_active);
        }
        m_active = std::move(order);
        m_selectedLine.reset();
        m_currentGuest = 1;
    });
    return dropped;
}

} // namespace velk::till
