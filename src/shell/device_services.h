#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

namespace velk::shell {

// The stored pairing. The device link owns these keys; the defaults below
// read and clear them until it is wired in.
namespace pairingkeys {
inline const QString regionBase = QStringLiteral("velk.region.base");       // preference
inline const QString locationId = QStringLiteral("velk.device.locationId"); // preference
inline const QString deviceId = QStringLiteral("velk.device.id");           // preference
inline const QString token = QStringLiteral("velk.device.token");           // secret, never a preference
} // namespace pairingkeys

// Where the fiscal relay of a paired device polls and whom it talks to.
struct FiscalRelaySettings
{
    qint64 pollIntervalMs = 5000;
    QUrl bridge = QUrl(QStringLiteral("http://127.0.0.1:8347"));

    // The defaults with the demo's overrides from the command line:
    // "--fiscal-bridge=<url>" (plain HTTP on this computer's loopback only:
    // the bridge prints real receipts) and "--fiscal-interval-ms=<n>" (100 ms
    // at least). Anything else is left at its default.
    static FiscalRelaySettings fromArguments(const QStringList &arguments);
};

// What the device services reach in the areas built above this one. The
// composition root fills them; a member left empty takes the default named
// beside it, so a device without (say) a fiscal relay still starts.
//
// Hooks that return a task are called on the stored copy and must not be
// coroutine lambdas with captures: the task would outlive a temporary.
struct DeviceServiceHooks
{
    // Default: the preference "velk.device.id".
    std::function<QCoro::Task<std::optional<QString>>()> readDeviceId;
    // Default: the secret "velk.device.token".
    std::function<QCoro::Task<std::optional<QString>>()> readToken;
    // Default: nothing. Started, never waited for.
    std::function<QCoro::Task<>()> refreshDeviceToken;
    // Default: nothing. Waited for: it returns once the location's caches and
    // outbox journal are read back.
    std::function<QCoro::Task<>(QString locationId)> startOfflineStore;
    // Default: nothing. Started, never waited for.
    std::function<QCoro::Task<>(QString locationId)> startLanHub;
    // Makes and starts a fiscal relay for the location (it polls at once) and
    // returns what stops it. Default: no relay.
    std::function<std::function<void()>(QString locationId, FiscalRelaySettings settings)> startFiscalRelay;

    // Forgetting the device. Default: nothing (no store runs).
    std::function<QCoro::Task<>()> clearOfflineStore;
    // Default: removes the preferences "velk.device.locationId" and
    // "velk.device.id", then the secret "velk.device.token"; the stored
    // region base stays.
    std::function<QCoro::Task<>()> clearPairing;
    // Replaces every route with a new pairing screen. Default: nothing.
    std::function<void()> showPairingScreen;
};

// What runs while the device is paired: the identity the shared client
// sends, the offline store, the LAN hub and the one fiscal relay of the
// process; and the one way of forgetting the device.
class DeviceServices : public QObject
{
    Q_OBJECT
public:
    static DeviceServices &instance();
    explicit DeviceServices(DeviceServiceHooks hooks = {}, QObject *parent = nullptr);
    ~DeviceServices() override;

    // Empty members take their defaults.
    void setHooks(DeviceServiceHooks hooks);

    // Everything that runs for a paired location, in order: the stored device
    // id and token become the client's identity, the token refresh starts, the
    // offline store is started and waited for, the LAN hub starts, and the
    // fiscal relay is (re)started for the location.
    QCoro::Task<> start(QString locationId);
    // Returns once no start is under way (at once when none is): a screen
    // shown while the device's identity is still being read waits here
    // before it talks to the service as the device.
    QCoro::Task<> whenStarted();
    bool isStarting() const { return m_starting > 0; }

    // Start-up knows it will start the services of a paired location before
    // it shows the first screen, but starts them only once that screen is
    // drawn. From this call they count as starting (isStarting, whenStarted),
    // so that screen does not take a store not yet read back for one with
    // nothing in it. The next start() takes the count over; when none is to
    // come after all, dropExpectedStart() gives it up.
    void expectStart();
    // Gives up a start expected and not begun (nothing when there is none),
    // as a start that ended would.
    void dropExpectedStart();

    // Stops a running relay and starts the one relay of the process for the
    // location, with the relay settings in force.
    void maybeStartFiscalRelay(const QString &locationId);
    // The bridge and interval of relays started from now on (a demo run points
    // them elsewhere); the defaults until set.
    void setFiscalRelaySettings(FiscalRelaySettings settings) { m_relaySettings = std::move(settings); }
    FiscalRelaySettings fiscalRelaySettings() const { return m_relaySettings; }
    std::optional<QString> fiscalRelayLocation() const { return m_relayLocation; }

    // Forgets the device, in this order: the offline store is cleared, the
    // stored pairing is cleared, the client's device id and token become none,
    // the fiscal relay stops, and the pairing screen replaces every route. The
    // location's outbox and the stored region base survive (the store and the
    // pairing keep them).
    QCoro::Task<> forgetDevice();

Q_SIGNALS:
    // The fiscal relay started or stopped.
    void changed();
    // A start came to its end (or was given up).
    void startEnded();

private:
    void stopFiscalRelay();
    QCoro::Task<> runStart(QString locationId);

    DeviceServiceHooks m_hooks;
    FiscalRelaySettings m_relaySettings;
    std::function<void()> m_stopRelay;
    std::optional<QString> m_relayLocation;
    int m_starting = 0; // starts under way, expected ones among them
    int m_expected = 0; // of those, expected and not begun
};

} // namespace velk::shell
