#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>

#include "platform/namespaces.h"

namespace velk::shell {

class DeviceServices;

// What the watch needs of the root window and the offline store.
struct DeviceUnlinkHooks
{
    // The store's device-unlinked flag.
    std::function<bool()> deviceUnlinked;
    // Whether the root navigator exists to show a dialog on.
    std::function<bool()> navigatorReady;
    // Shows the "device unlinked" modal and completes when it closes, by its
    // button or in any other way.
    std::function<QCoro::Task<>()> showUnlinkedModal;
};

// The root window's reaction to the service unlinking the device: on a store
// notification with the unlinked flag up, one modal, then the device is
// forgotten and the pairing screen takes over. Notifications that arrive
// while this runs are ignored, so a flag raised twice shows one modal.
class DeviceUnlinkWatch : public QObject
{
    Q_OBJECT
public:
    DeviceUnlinkWatch(DeviceUnlinkHooks hooks, DeviceServices &services, QObject *parent = nullptr);

    // Call on every notification of the offline store.
    void storeChanged();
    bool busy() const { return m_busy; }

private:
    QCoro::Task<> unlinkFlow();

    DeviceUnlinkHooks m_hooks;
    DeviceServices &m_services;
    bool m_busy = false;
};

} // namespace velk::shell
