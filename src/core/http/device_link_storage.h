#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// Where the service client keeps what pairing and the token refresh learn:
// the region base of the service and the device token. The device link
// (DevicePairing) owns these keys and installs itself here at start-up; until
// it does, the default below writes them itself: the base to the preference
// store ("velk.region.base"), the token to the secret store
// ("velk.device.token"), never to the preferences.
class DeviceLinkStorage
{
public:
    virtual ~DeviceLinkStorage() = default;
    virtual void saveRegionBase(const QString &base) = 0;
    // None removes the stored token.
    virtual QCoro::Task<> saveToken(std::optional<QString> token) = 0;
};

DeviceLinkStorage &deviceLinkStorage();
// Not owned; nullptr goes back to the default.
void setDeviceLinkStorage(DeviceLinkStorage *storage);

} // namespace velk::core
