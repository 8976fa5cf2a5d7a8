#pragma once

#include "core/roster_user.h"
#include "platform/namespaces.h"
#include "shell/pin_sign_in_cache.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::sync {

class OfflineStore;

// The PIN sign-in's view of the store's cache.
class StorePinCache final : public PinSignInCache
{
public:
    explicit StorePinCache(OfflineStore &store);

    QCoro::Task<std::optional<RosterUser>> verifyPinOffline(QString pin) override;
    QCoro::Task<> rememberPin(QString pin, RosterUser user) override;
    QCoro::Task<> forgetPin(QString pin) override;
    // Too many unknown PINs lately: the cache answers nothing for a while.
    bool locked() const;

private:
    OfflineStore &m_store;
};

} // namespace velk::sync
