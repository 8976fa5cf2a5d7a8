#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include "kit/screen_namespaces.h"

namespace velk::shell {
class DeviceServices;
class DeviceUnlinkWatch;
} // namespace velk::shell

namespace velk::sync {
class OfflineStore;
} // namespace velk::sync

namespace velk::shell {

// Watches the offline store for the service unlinking this device: one
// "device unlinked" modal however often the flag is raised, then the device
// is forgotten and the pairing screen becomes the only route.
class DeviceUnlinkHost : public QWidget
{
    Q_OBJECT
public:
    DeviceUnlinkHost(QWidget *child, sync::OfflineStore &store, DeviceServices &services,
                     QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    DeviceUnlinkWatch *watch() const { return m_watch; }

private:
    QWidget *m_child;
    DeviceUnlinkWatch *m_watch = nullptr;
};

// The modal itself, over the root navigator: completes when it closes, by
// its button or in any other way.
QCoro::Task<> showDeviceUnlinkedModal(QWidget *context);

} // namespace velk::shell
