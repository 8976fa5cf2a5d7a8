#include "shell/startup.h"

#include "core/http/http.h"
#include "core/http/region.h"
#include "platform/prefs.h"
#include "shell/device_services.h"

#include <QPointer>
#include <QScopeGuard>

namespace velk::shell {

namespace startup {

namespace {

std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

QCoro::Task<std::optional<QString>> readPreference(QString key)
{
    co_return Prefs::instance().string(key);
}

} // namespace

bool isCustomerDisplayWindow(const QStringList &arguments)
{
    return arguments.size() >= 3 && arguments.at(0) == u"multi_window" &&
           arguments.at(2) == u"velk.customer_display";
}

QString appVersionText(const QString &version, const QString &build)
{
    return version + u'+' + build;
}

std::optional<AnnouncedVersion> announcedVersion()
{
    const std::optional<QString> announced = appVersion();
    if (!announced || announced->isEmpty())
        return std::nullopt;
    const qsizetype plus = announced->indexOf(u'+');
    if (plus < 0)
        return AnnouncedVersion{*announced, QString()};
    return AnnouncedVersion{announced->left(plus), announced->mid(plus + 1)};
}

std::optional<QString> storedLocation(const std::optional<QString> &locationId)
{
    return nonEmpty(locationId);
}

QString chooseApiBase(const std::optional<QString> &storedBase,
                      const std::optional<QString> &storedLocationId, const QString &deviceCountry)
{
    if (const auto base = nonEmpty(storedBase))
        return *base;
    // A device paired before bases were stored was paired in the UZ region,
    // wherever it stands now.
    if (storedLocation(storedLocationId))
        return uzRegionBase();
    return regionBaseForDeviceCountry(deviceCountry);
}

FirstScreen firstScreen(const std::optional<QString> &locationId)
{
    return storedLocation(locationId) ? FirstScreen::Login : FirstScreen::Pairing;
}

QCoro::Task<std::optional<QString>> run(Hooks hooks, DeviceServices &services)
{
    if (!hooks.readRegionBase)
        hooks.readRegionBase = [] { return readPreference(pairingkeys::regionBase); };
    if (!hooks.readLocationId)
        hooks.readLocationId = [] { return readPreference(pairingkeys::locationId); };
    if (!hooks.deviceCountry)
        hooks.deviceCountry = velk::core::deviceCountry;

    setAppVersion(appVersionText(hooks.version, hooks.build));

    const std::optional<QString> storedBase = co_await hooks.readRegionBase();
    const std::optional<QString> pairedAt = co_await hooks.readLocationId();
    velkHttp().identity().setBase(chooseApiBase(storedBase, pairedAt, hooks.deviceCountry()));

    const std::optional<QString> locationId = storedLocation(co_await hooks.readLocationId());
    // The device's token may take the credential store a while; nothing on
    // the first screen needs it before someone types (DeviceServices::whenStarted).
    // The services count as starting from here all the same: the PIN screen
    // reads the store's shift as soon as it is made, and before the start
    // the store has not read it back.
    QPointer<DeviceServices> expecting;
    if (locationId) {
        services.expectStart();
        expecting = &services;
    }
    // The run may end before the start (a failing first screen): a PIN
    // check waiting for it must not wait for ever.
    const auto unexpected = qScopeGuard([&expecting] {
        if (expecting)
            expecting->dropExpectedStart();
    });
    if (hooks.showFirstScreen)
        co_await hooks.showFirstScreen(locationId);
    if (locationId) {
        expecting = nullptr; // the start takes the expected one over
        co_await services.start(*locationId);
    }

    if (hooks.startUpdateChecker)
        hooks.startUpdateChecker();
    if (hooks.startCustomerDisplay)
        hooks.startCustomerDisplay();
    co_return locationId;
}

} // namespace startup

} // namespace velk::shell
