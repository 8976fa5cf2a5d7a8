#pragma once

#include "core/store_status.h"
#include "platform/namespaces.h"

namespace velk::sync {

class OfflineStore;

// The store's answers to what the bars show, with one changed() for the
// store's, its outbox's and its shift's notifications. One per store, made on
// first use and owned by the store.
class OfflineStoreStatus : public StoreStatus
{
    Q_OBJECT
public:
    static OfflineStoreStatus &of(OfflineStore &store);

    bool online() const override;
    int pendingCount() const override;
    int rejectedCount() const override;
    bool shiftOpen() const override;
    std::optional<QString> locationId() const override;
    bool deviceRefused() const override;

private:
    explicit OfflineStoreStatus(OfflineStore &store);

    OfflineStore &m_store;
};

} // namespace velk::sync
