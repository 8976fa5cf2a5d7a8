/*
 * Answers the status bars by reading the store, its outbox and its shift afresh on each call,
 * keeping no copy that could go stale.
 */
#include "sync/offline_store_status.h"

#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"

namespace velk::sync {

OfflineStoreStatus &OfflineStoreStatus::of(OfflineStore &store)
{
    // The constructor passes the store as parent, so a later call finds the first object here
    // instead of making a second.
    if (auto *made = store.findChild<OfflineStoreStatus *>(QString(), Qt::FindDirectChildrenOnly))
        return *made;
    return *new OfflineStoreStatus(store);
}

OfflineStoreStatus::OfflineStoreStatus(OfflineStore &store)
    : StoreStatus(&store)
    , m_store(store)
{
    // Connecting once is enough: the store holds its parts in const pointers, so a restart
    // replaces their state, not the objects.
    connect(&store, &OfflineStore::changed, this, &StoreStatus::changed);
    connect(&store.outbox(), &Outbox::changed, this, &StoreStatus::changed);
    connect(&store.shift(), &CashShift::changed, this, &StoreStatus::changed);
}

bool OfflineStoreStatus::online() const
{
    return m_store.online();
}

int OfflineStoreStatus::pendingCount() const
{
    return m_store.outbox().pendingCount();
}

int OfflineStoreStatus::rejectedCount() const
{
    return int(m_store.outbox().rejected().size());
}

bool OfflineStoreStatus::shiftOpen() const
{
    return m_store.shift().id().has_value();
}

std::optional<QString> OfflineStoreStatus::locationId() const
{
    return m_store.locationId();
}

bool OfflineStoreStatus::deviceRefused() const
{
    return m_store.deviceRefused();
}

} // namespace velk::sync
