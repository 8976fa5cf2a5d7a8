#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::platform {

// One monitor as the system reports it, in logical pixels.
struct MonitorInfo
{
    QString id;
    QSize size;
    std::optional<QString> name;
    std::optional<QPoint> visiblePosition; // the work area's top left
    std::optional<QSize> visibleSize;      // the work area's size
    std::optional<double> scaleFactor;

    bool operator==(const MonitorInfo &) const = default;
};

} // namespace velk::platform
