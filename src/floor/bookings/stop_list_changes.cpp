/*
 * Changes a product's stopped state in the store first and then asks the service to agree. A
 * failure writes the old state back; a success starts a sync. The store and this object are
 * tracked apart, because the store has to be settled even when the screen is gone, while the
 * signals need this object alive.
 */
#include "floor/bookings/stop_list_changes.h"

#include "core/service/table_requests.h"
#include "i18n/string_table.h"
#include "i18n/tools_l.h"
#include "sync/offline_store.h"
#include "till/refusal_or.h"

#include <QPointer>

namespace velk::floor {

StopListChanges::StopListChanges(OfflineStore &store, ServiceClient api, RosterUser user, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_api(std::move(api))
    , m_user(std::move(user))
{}

QCoro::Task<> StopListChanges::toggle(QString productId, QString label, bool stopped)
{
    const ToolsL &t = toolsL();
    if (!m_user.has(kPermission)) {
        Q_EMIT failed(t.stopListNotAllowed);
        co_return;
    }
    // One request per product at a time, so two opposite changes cannot overtake each other; other
    // products are not held up.
    if (m_inFlight.contains(productId))
        co_return;
    QPointer<StopListChanges> self(this);
    QPointer<OfflineStore> store(&m_store);
    m_inFlight.insert(productId);
    Q_EMIT changed();
    m_store.setStopped(productId, stopped);
    std::exception_ptr failure;
    try {
        if (stopped)
            co_await TableRequests(m_api).addToStopList(productId, m_user.id);
        else
            co_await TableRequests(m_api).removeFromStopList(productId, m_user.id);
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    // The store outlives every screen; the old state goes back even when the
    // screen that asked has closed meanwhile.
    if (store) {
        // The old state is taken to be the opposite of the wanted one, so `stopped` must be a real
        // change: a failed toggle to true writes false.
        if (failure)
            store->setStopped(productId, !stopped);
        // Called after success and failure alike, once any old state is back and before the sync
        // starts.
        store->stopChangeSettled(productId);
        if (!failure)
            store->syncNow();
    }
    if (!self)
        co_return;
    if (failure)
        Q_EMIT failed(refusalOr(failure, t.stopListOffline));
    else
        Q_EMIT done(fmt(stopped ? t.stopListed : t.backOnSale, {{QStringLiteral("name"), label}}));
    // Cleared after the message, so a slot of done() or failed() still sees the product as in
    // flight.
    m_inFlight.remove(productId);
    Q_EMIT changed();
}

} // namespace velk::floor
