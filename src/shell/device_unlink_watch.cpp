#include "shell/device_unlink_watch.h"

#include "shell/device_services.h"

#include <QPointer>

namespace velk::shell {

DeviceUnlinkWatch::DeviceUnlinkWatch(DeviceUnlinkHooks hooks, DeviceServices &services, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_services(services)
{}

void DeviceUnlinkWatch::storeChanged()
{
    if (m_busy || !m_hooks.deviceUnlinked || !m_hooks.deviceUnlinked())
        return;
    m_busy = true;
    unlinkFlow();
}

QCoro::Task<> DeviceUnlinkWatch::unlinkFlow()
{
    QPointer<DeviceUnlinkWatch> self(this);
    // Without a navigator there is nowhere to ask: the flag stays up and the
    // next notification of the store tries again.
    if (m_hooks.navigatorReady && m_hooks.navigatorReady()) {
        if (m_hooks.showUnlinkedModal)
            co_await m_hooks.showUnlinkedModal();
        if (!self)
            co_return;
        co_await m_services.forgetDevice();
        if (!self)
            co_return;
    }
    m_busy = false;
}

} // namespace velk::shell
