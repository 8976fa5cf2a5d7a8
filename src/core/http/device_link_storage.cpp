/*
 * Hands out the one storage in use for the whole process: the installed one, or else a built-in
 * one that writes straight to the platform stores.
 */
#include "core/http/device_link_storage.h"

#include "platform/prefs.h"
#include "platform/secret_store.h"

namespace velk::core {

namespace {

class DirectStorage : public DeviceLinkStorage
{
public:
    void saveRegionBase(const QString &base) override
    {
        Prefs::instance().setString(QStringLiteral("velk.region.base"), base);
    }

    QCoro::Task<> saveToken(std::optional<QString> token) override
    {
        const QString key = QStringLiteral("velk.device.token");
        if (token)
            co_await SecretStore::instance().write(key, *token);
        else
            co_await SecretStore::instance().remove(key);
    }
};

DeviceLinkStorage *g_storage = nullptr;

} // namespace

DeviceLinkStorage &deviceLinkStorage()
{
    static DirectStorage direct;
    return g_storage ? *g_storage : direct;
}

void setDeviceLinkStorage(DeviceLinkStorage *storage)
{
    // The pointer is followed at later calls, so a storage must be replaced here before it is
    // destroyed.
    g_storage = storage;
}

} // namespace velk::core
