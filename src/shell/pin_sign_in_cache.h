#pragma once

#include "core/roster_user.h"
#include "platform/namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::shell {

// The device's memory of PINs that the service confirmed, so that staff sign
// in without a connection. The PIN screen uses it when one is installed and
// verifies online only when none is.
class PinSignInCache
{
public:
    virtual ~PinSignInCache() = default;

    // The user stored for this PIN on this device, or none.
    virtual QCoro::Task<std::optional<RosterUser>> verifyPinOffline(QString pin) = 0;
    // The service confirmed the PIN: keep (or replace) its user.
    virtual QCoro::Task<> rememberPin(QString pin, RosterUser user) = 0;
    // The service refused the PIN: it no longer signs in offline.
    virtual QCoro::Task<> forgetPin(QString pin) = 0;

    // The cache of the run, or nullptr while none is installed.
    static PinSignInCache *installed();
    // The composition root installs the store's cache; nullptr removes it.
    static void install(PinSignInCache *cache);
};

} // namespace velk::shell
