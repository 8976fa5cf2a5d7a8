#pragma once

#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// Who this till is to the service: the base address it talks to, the device
// id and the device's bearer token. The transport owns the one instance
// (velkHttp().identity()); start-up and the device services change it,
// requests only read it.
class ServiceIdentity
{
public:
    // The service's base URL: scheme and host (and port), no path, no trailing
    // slash. The UZ-region base until start-up chooses the region.
    QString base() const;
    // Trailing slashes are dropped.
    void setBase(const QString &base);

    std::optional<QString> deviceId() const { return m_deviceId; }
    void setDeviceId(std::optional<QString> id) { m_deviceId = std::move(id); }

    // The device's bearer token. Never logged: nothing here prints it.
    std::optional<QString> token() const { return m_token; }
    void setToken(std::optional<QString> token) { m_token = std::move(token); }

private:
    std::optional<QString> m_base;
    std::optional<QString> m_deviceId;
    std::optional<QString> m_token;
};

} // namespace velk::core
