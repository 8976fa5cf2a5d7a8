/*
 * Reads, saves and clears the device's pairing. The plain values go through the preferences and
 * finish without waiting; the token and the LAN key go through the secret store, whose calls are
 * awaited one after another.
 */
#include "sync/device_pairing.h"

#include "platform/prefs.h"
#include "platform/secret_store.h"

namespace velk::sync {

namespace {

std::optional<QString> stored(const QString &key)
{
    return Prefs::instance().string(key);
}

} // namespace

QCoro::Task<std::optional<QString>> DevicePairing::readLocationId()
{
    co_return stored(kLocationIdKey);
}

QCoro::Task<std::optional<QString>> DevicePairing::readDeviceId()
{
    co_return stored(kDeviceIdKey);
}

QCoro::Task<std::optional<QString>> DevicePairing::readToken()
{
    co_return co_await SecretStore::instance().read(kTokenKey);
}

QCoro::Task<std::optional<QString>> DevicePairing::readRegionBase()
{
    co_return stored(kRegionBaseKey);
}

QCoro::Task<> DevicePairing::saveLocationId(QString locationId, std::optional<QString> deviceId)
{
    Prefs &prefs = Prefs::instance();
    prefs.setString(kLocationIdKey, locationId);
    if (deviceId)
        prefs.setString(kDeviceIdKey, *deviceId);
    // Nothing here waits, but a co_return is what makes the function a coroutine that yields its
    // task.
    co_return;
}

QCoro::Task<> DevicePairing::saveToken(std::optional<QString> token)
{
    if (token)
        co_await SecretStore::instance().write(kTokenKey, *token);
    else
        co_await SecretStore::instance().remove(kTokenKey);
    // Runs whether the token was written or removed, so a LAN key kept from before does not
    // outlive a token change.
    co_await SecretStore::instance().remove(kLanKeySecret);
}

QCoro::Task<> DevicePairing::saveRegionBase(QString base)
{
    Prefs::instance().setString(kRegionBaseKey, base);
    co_return;
}

QCoro::Task<> DevicePairing::clear()
{
    Prefs &prefs = Prefs::instance();
    prefs.remove(kLocationIdKey);
    prefs.remove(kDeviceIdKey);
    co_await SecretStore::instance().remove(kTokenKey);
    co_await SecretStore::instance().remove(kLanKeySecret);
}

} // namespace velk::sync
