#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

namespace velk::sync {

// The device's link to its location: the paired location id, the device id
// given at pairing and the service's region base in the preference store, and
// the device token in the secret store (never in the preferences).
//
// Preference keys: velk.device.locationId, velk.device.id, velk.region.base.
// Secret: velk.device.token.
class DevicePairing
{
public:
    static inline const QString kLocationIdKey = QStringLiteral("velk.device.locationId");
    static inline const QString kDeviceIdKey = QStringLiteral("velk.device.id");
    static inline const QString kTokenKey = QStringLiteral("velk.device.token");
    static inline const QString kRegionBaseKey = QStringLiteral("velk.region.base");
    // The location's LAN key (LanHub::kKeySecret): forgotten with the pairing.
    static inline const QString kLanKeySecret = QStringLiteral("velk.lan.key");

    // The stored text, or none. None for the location means not paired.
    static QCoro::Task<std::optional<QString>> readLocationId();
    static QCoro::Task<std::optional<QString>> readDeviceId();
    static QCoro::Task<std::optional<QString>> readToken();
    static QCoro::Task<std::optional<QString>> readRegionBase();

    // Pairing stores both ids; a registration stores the location alone and
    // leaves any device id as it is.
    static QCoro::Task<> saveLocationId(QString locationId, std::optional<QString> deviceId = {});
    // None removes the token.
    static QCoro::Task<> saveToken(std::optional<QString> token);
    static QCoro::Task<> saveRegionBase(QString base);

    // Forgets the pairing: the location id, the device id, the token and the
    // LAN key, in that order. The region base stays, so a new pairing talks to the same
    // region first.
    static QCoro::Task<> clear();
};

} // namespace velk::sync
