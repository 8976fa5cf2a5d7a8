#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace velktest {

// The device's time zone (a TZ value) for as long as it lives.
struct DeviceZone
{
    QByteArray before = qgetenv("TZ");
    explicit DeviceZone(const QByteArray &zone)
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~DeviceZone()
    {
        qputenv("TZ", before);
        tzset();
    }
    DeviceZone(const DeviceZone &) = delete;
    DeviceZone &operator=(const DeviceZone &) = delete;
};

} // namespace velktest
