#pragma once

#include <QByteArray>
#include <QString>

namespace velk::platform {

// Whether the session bus can be found at all. The D-Bus libraries look for
// it in DBUS_SESSION_BUS_ADDRESS, then as the "bus" socket in the user's
// runtime directory, and at last ask dbus-launch to start one; asking it
// forks the whole process, even where no dbus-launch is installed, and the
// fork holds the process's memory while it copies it. A till started
// without a desktop session (no address, no runtime directory) and without
// dbus-launch pays that fork at every start to learn that there is no bus.
class SessionBusProbe
{
public:
    struct Places
    {
        QByteArray address;   // DBUS_SESSION_BUS_ADDRESS
        QString runtimeDir;   // XDG_RUNTIME_DIR
        bool launcher = true; // dbus-launch can be run
    };

    // True only when none of the three can lead to a bus.
    static bool unreachable(const Places &places);

    // The places of this process.
    static Places ofProcess();

    // When the bus is unreachable, says so to the D-Bus libraries up front
    // (the address "disabled:"), so that they fail at once instead of
    // forking. It changes the environment: call it first thing in main,
    // before any thread is started.
    static void markIfUnreachable();
};

} // namespace velk::platform
