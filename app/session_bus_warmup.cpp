#include "session_bus_warmup.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QThreadPool>

namespace velk {

void SessionBusWarmup::start()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The connection is the process's one session-bus connection, whichever
    // thread asks for it first; the bridge asks for the same one.
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

} // namespace velk
