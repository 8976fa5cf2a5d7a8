/*
 * Passes the PIN sign-in's cache calls on to the offline store and hands back its tasks. The
 * adapter keeps no state but a reference, so the store must outlive it.
 */
#include "sync/store_pin_cache.h"

#include "sync/offline_store.h"

namespace velk::sync {

StorePinCache::StorePinCache(OfflineStore &store)
    : m_store(store)
{}

QCoro::Task<std::optional<RosterUser>> StorePinCache::verifyPinOffline(QString pin)
{
    return m_store.verifyPinOffline(std::move(pin));
}

QCoro::Task<> StorePinCache::rememberPin(QString pin, RosterUser user)
{
    return m_store.rememberPin(std::move(pin), std::move(user));
}

QCoro::Task<> StorePinCache::forgetPin(QString pin)
{
    return m_store.forgetPin(std::move(pin));
}

bool StorePinCache::locked() const
{
    return m_store.pinCacheLocked();
}

} // namespace velk::sync
