#include "sync/store_pin_cache.h"

#include "sync/offline_store.h"

namespace velk::inline sync {

StorePinCache::StorePinCache(OfflineStore *store)
    : m_store(store)
{}

OfflineStore &StorePinCache::store() const
{
    return m_store ? *m_store : OfflineStore::instance();
}

QCoro::Task<std::optional<RosterUser>> StorePinCache::verifyPinOffline(QString pin)
{
    return store().verifyPinOffline(std::move(pin));
}

QCoro::Task<> StorePinCache::rememberPin(QString pin, RosterUser user)
{
    return store().rememberPin(std::move(pin), std::move(user));
}

QCoro::Task<> StorePinCache::forgetPin(QString pin)
{
    return store().forgetPin(std::move(pin));
}

bool StorePinCache::locked() const
{
    return store().pinCacheLocked();
}

} // namespace velk::inline sync
