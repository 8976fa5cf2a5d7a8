#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

namespace velk::shell {

class DeviceServices;

// The decisions start-up takes once per process, before any window shows.
namespace startup {

// The process was started as the guest display window: at least three
// arguments after the program's own name, the first "multi_window", the
// second the window id, the third "velk.customer_display".
bool isCustomerDisplayWindow(const QStringList &arguments);

// "<version>+<build>", as the client announces itself.
QString appVersionText(const QString &version, const QString &build);

// The version and build start-up announced (appVersion), apart; none before
// start-up set them. A text without "+" is a version with an empty build.
struct AnnouncedVersion
{
    QString version;
    QString build;
};
std::optional<AnnouncedVersion> announcedVersion();

// The service base: a stored region base as it is; with none stored, the
// UZ-region base for a device that has been paired, else the base of the
// system's country (UZ in any letter case: the UZ region; any other or none:
// the international one). An empty stored text counts as none.
QString chooseApiBase(const std::optional<QString> &storedBase,
                      const std::optional<QString> &storedLocationId, const QString &deviceCountry);

enum class FirstScreen { Pairing, Login };
// The pairing screen exactly when no location is stored (an empty text is
// none).
FirstScreen firstScreen(const std::optional<QString> &locationId);

// A location id that counts: none for none and for an empty text.
std::optional<QString> storedLocation(const std::optional<QString> &locationId);

struct Hooks
{
    QString version; // the compiled version, "1.4.0"
    QString build;   // the compiled build number
    // Defaults: the preferences "velk.region.base" and "velk.device.locationId".
    std::function<QCoro::Task<std::optional<QString>>()> readRegionBase;
    std::function<QCoro::Task<std::optional<QString>>()> readLocationId;
    // Default: the system locale's country code.
    std::function<QString()> deviceCountry;
    // Called once the location is known (none: not paired): shows the first
    // screen, which does not wait for the device services, and returns once
    // it is drawn; the services of a paired location start after it, and
    // count as starting (DeviceServices::isStarting) already while it is made.
    // Default: nothing.
    std::function<QCoro::Task<>(std::optional<QString> locationId)> showFirstScreen;
    // Started, not waited for. Default: nothing.
    std::function<void()> startUpdateChecker;
    std::function<void()> startCustomerDisplay;
};

// The till's start-up after the display-window check: appVersion, apiBase,
// the first screen, the device services of a paired location (waited for), the update checker
// and the customer display. Gives the location the root view opens for, none
// when the device is not paired.
QCoro::Task<std::optional<QString>> run(Hooks hooks, DeviceServices &services);

} // namespace startup

} // namespace velk::shell
