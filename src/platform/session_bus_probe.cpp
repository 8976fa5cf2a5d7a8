#include "platform/session_bus_probe.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velk::platform {

bool SessionBusProbe::unreachable(const Places &places)
{
    if (!places.address.isEmpty() || places.launcher)
        return false;
    // Whatever is there is left to the libraries to judge.
    return places.runtimeDir.isEmpty() ||
           !QFileInfo::exists(QDir(places.runtimeDir).filePath(QStringLiteral("bus")));
}

SessionBusProbe::Places SessionBusProbe::ofProcess()
{
    Places places;
    places.address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    places.runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // libdbus runs the one its build names, GLib the one on the path.
    places.launcher = QFileInfo::exists(QStringLiteral("/usr/bin/dbus-launch")) ||
                      !QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty();
    return places;
}

void SessionBusProbe::markIfUnreachable()
{
    if (unreachable(ofProcess()))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace velk::platform
