#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "kit/screen_namespaces.h"

namespace velk::core {
class LocaleController;
class TapSound;
class WorkplacePrefs;
} // namespace velk::core

namespace velk::shell {
class AppUpdateChecker;
class DeviceServices;
} // namespace velk::shell

namespace velk::kit {
class Navigator;
} // namespace velk::kit

namespace velk::sync {
class OfflineStore;
} // namespace velk::sync

namespace velk::core {
class UpdateRequired;
} // namespace velk::core

namespace velk::shell {

class AppUpdateHost;
class DeviceUnlinkHost;

// The whole-run services the root window follows. Each one left empty is the
// process's own instance.
struct RootServices
{
    LocaleController *locale = nullptr;
    WorkplacePrefs *workplace = nullptr;
    TapSound *tapSound = nullptr;
    AppUpdateChecker *updates = nullptr;
    UpdateRequired *updateRequired = nullptr;
    sync::OfflineStore *store = nullptr;
    DeviceServices *devices = nullptr;
};

// The root window: the one navigator of the application (navigatorKey()),
// the first screen in it (pairing for a device that is not paired, else the
// PIN sign-in), and around it, outermost first, the keyboard host, the update
// strips and the device-unlink watch. Text scale, writing direction and
// language apply application-wide and update every screen in place.
class VelkNativeApp : public QWidget
{
    Q_OBJECT
public:
    explicit VelkNativeApp(std::optional<QString> locationId, RootServices services = {},
                           QWidget *parent = nullptr);
    ~VelkNativeApp() override;

    std::optional<QString> locationId() const { return m_locationId; }
    Navigator *navigator() const { return m_navigator; }
    AppUpdateHost *updateHost() const { return m_updates; }
    DeviceUnlinkHost *unlinkHost() const { return m_unlink; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::optional<QString> m_locationId;
    RootServices m_services;
    Navigator *m_navigator = nullptr;
    DeviceUnlinkHost *m_unlink = nullptr;
    AppUpdateHost *m_updates = nullptr;
    bool m_loaded = false;
};

} // namespace velk::shell
