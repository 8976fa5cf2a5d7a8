/*
 * Brings up what a paired device needs and takes it down when the pairing is forgotten, reaching
 * other areas through replaceable hooks. A start loads the stored identity into the shared HTTP
 * client, has the token refreshed, waits for the offline store, then starts the hub and the relay.
 * Two counters track starts expected or under way, and waiters sleep on startEnded until none is
 * left. The coroutines hold a QPointer to the object, because it may be destroyed while they are
 * suspended.
 */
#include "shell/device_services.h"

#include "shell/shell_log.h"

#include "core/http/http.h"
#include "platform/prefs.h"
#include "platform/secret_store.h"

#include <QPointer>
#include <QScopeGuard>

#include "platform/signal_awaiter.h"

namespace velk::shell {

namespace {

QCoro::Task<std::optional<QString>> readStoredDeviceId()
{
    co_return Prefs::instance().string(pairingkeys::deviceId);
}

QCoro::Task<std::optional<QString>> readStoredToken()
{
    co_return co_await SecretStore::instance().read(pairingkeys::token);
}

QCoro::Task<> nothing()
{
    co_return;
}

QCoro::Task<> nothingFor(QString)
{
    co_return;
}

QCoro::Task<> clearStoredPairing()
{
    Prefs &prefs = Prefs::instance();
    // Start-up reads this preference to choose between the sign-in and the pairing screen.
    prefs.remove(pairingkeys::locationId);
    prefs.remove(pairingkeys::deviceId);
    co_await SecretStore::instance().remove(pairingkeys::token);
}

// Fills every empty hook, so the methods below call them without testing. The constructor and
// setHooks both pass through here to keep that true.
DeviceServiceHooks withDefaults(DeviceServiceHooks hooks)
{
    if (!hooks.readDeviceId)
        hooks.readDeviceId = readStoredDeviceId;
    if (!hooks.readToken)
        hooks.readToken = readStoredToken;
    if (!hooks.refreshDeviceToken)
        hooks.refreshDeviceToken = nothing;
    if (!hooks.startOfflineStore)
        hooks.startOfflineStore = nothingFor;
    if (!hooks.startLanHub)
        hooks.startLanHub = nothingFor;
    // The default hands back an empty stop function, so a relay location can be set while
    // m_stopRelay is empty.
    if (!hooks.startFiscalRelay)
        hooks.startFiscalRelay = [](QString, FiscalRelaySettings) { return std::function<void()>(); };
    if (!hooks.clearOfflineStore)
        hooks.clearOfflineStore = nothing;
    if (!hooks.clearPairing)
        hooks.clearPairing = clearStoredPairing;
    if (!hooks.showPairingScreen)
        hooks.showPairingScreen = [] {};
    return hooks;
}

} // namespace

FiscalRelaySettings FiscalRelaySettings::fromArguments(const QStringList &arguments)
{
    FiscalRelaySettings settings;
    static const QString bridgeFlag = QStringLiteral("--fiscal-bridge=");
    static const QString intervalFlag = QStringLiteral("--fiscal-interval-ms=");
    for (const QString &argument : arguments) {
        if (argument.startsWith(bridgeFlag)) {
            const QUrl url(argument.mid(bridgeFlag.size()), QUrl::StrictMode);
            const QString host = url.host();
            const bool loopback = host == u"127.0.0.1" || host == u"localhost" || host == u"::1";
            // The parsed parts are compared, not the raw text. A trailing slash counts as a path,
            // so an override ending in one is ignored.
            if (url.isValid() && url.scheme() == u"http" && loopback && url.path().isEmpty() &&
                url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment())
                settings.bridge = url;
            else
                qCWarning(lcShell) << "fiscal bridge override ignored: only http on the loopback address";
        } else if (argument.startsWith(intervalFlag)) {
            bool ok = false;
            const qint64 ms = argument.mid(intervalFlag.size()).toLongLong(&ok);
            // A number that does not parse or is under 100 leaves the interval as it was: "50"
            // keeps 5000, "250" sets 250.
            if (ok && ms >= 100)
                settings.pollIntervalMs = ms;
        }
    }
    return settings;
}

DeviceServices &DeviceServices::instance()
{
    static DeviceServices services;
    return services;
}

DeviceServices::DeviceServices(DeviceServiceHooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(withDefaults(std::move(hooks)))
{}

DeviceServices::~DeviceServices()
{
    // Called directly rather than through stopFiscalRelay, so no changed signal goes out during
    // destruction.
    if (m_stopRelay)
        m_stopRelay();
}

void DeviceServices::setHooks(DeviceServiceHooks hooks)
{
    // Applies to hook calls from now on; a running relay is still stopped by the function it
    // returned when it started.
    m_hooks = withDefaults(std::move(hooks));
}

QCoro::Task<> DeviceServices::start(QString locationId)
{
    QPointer<DeviceServices> self(this);
    // After expectStart both counters are 1; this start takes m_expected to 0 and leaves
    // m_starting at 1, so the same start is not counted twice.
    if (m_expected > 0)
        --m_expected; // counted since it was expected
    else
        ++m_starting;
    // Also when a step throws: a screen waiting for the start must not wait
    // for ever.
    const auto ended = qScopeGuard([self] {
        if (!self)
            return;
        // The count drops before the signal, so that a waiter woken by it sees the new value.
        --self->m_starting;
        Q_EMIT self->startEnded();
    });
    co_await runStart(std::move(locationId));
}

void DeviceServices::expectStart()
{
    ++m_expected;
    ++m_starting;
}

void DeviceServices::dropExpectedStart()
{
    if (m_expected == 0)
        return;
    --m_expected;
    --m_starting;
    Q_EMIT startEnded();
}

QCoro::Task<> DeviceServices::whenStarted()
{
    QPointer<DeviceServices> self(this);
    // Each ending start emits the signal, so with two under way the first only sends the waiter
    // round again. The pointer is tested before the counter, which is gone with the object.
    while (self && m_starting > 0)
        co_await platform::nextSignal(this, &DeviceServices::startEnded);
}

QCoro::Task<> DeviceServices::runStart(QString locationId)
{
    QPointer<DeviceServices> self(this);
    std::optional<QString> deviceId = co_await m_hooks.readDeviceId();
    if (!self)
        co_return;
    velkHttp().identity().setDeviceId(std::move(deviceId));
    std::optional<QString> token = co_await m_hooks.readToken();
    if (!self)
        co_return;
    const bool tokenStored = token.has_value();
    velkHttp().identity().setToken(std::move(token));

    // With a token stored, not waited for: the store's first requests may
    // still carry it, which the service accepts until the new one is issued.
    // A device just paired has none, and the service would refuse whatever
    // went out before the first one came; the first PIN check among it,
    // which reads as a wrong PIN.
    if (tokenStored) {
        // Dropping the task does not cancel it: a QCoro task begins at once and runs on unawaited.
        m_hooks.refreshDeviceToken();
    } else {
        co_await m_hooks.refreshDeviceToken();
        if (!self)
            co_return;
    }

    co_await m_hooks.startOfflineStore(locationId);
    if (!self)
        co_return;
    m_hooks.startLanHub(locationId);
    maybeStartFiscalRelay(locationId);
}

void DeviceServices::maybeStartFiscalRelay(const QString &locationId)
{
    // One relay per process: two would hand the same fiscal job to the bridge
    // twice.
    stopFiscalRelay();
    m_stopRelay = m_hooks.startFiscalRelay(locationId, m_relaySettings);
    m_relayLocation = locationId;
    // A restart emits this twice: first from stopFiscalRelay with no location, then here with the
    // new one.
    Q_EMIT changed();
}

void DeviceServices::stopFiscalRelay()
{
    if (!m_relayLocation)
        return;
    // The member is emptied before the call, so a nested stop or the destructor cannot run the
    // same function twice.
    if (auto stop = std::exchange(m_stopRelay, {}))
        stop();
    m_relayLocation.reset();
    Q_EMIT changed();
}

QCoro::Task<> DeviceServices::forgetDevice()
{
    QPointer<DeviceServices> self(this);
    co_await m_hooks.clearOfflineStore();
    if (!self)
        co_return;
    co_await m_hooks.clearPairing();
    if (!self)
        co_return;
    // The default clearPairing removes only what is stored; the client's identity in memory has to
    // be emptied separately.
    velkHttp().identity().setDeviceId(std::nullopt);
    velkHttp().identity().setToken(std::nullopt);
    stopFiscalRelay();
    m_hooks.showPairingScreen();
}

} // namespace velk::shell
