#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::platform {

// A window of the program that another one started: its id and the argument
// it was created with.
struct WindowInfo
{
    QString id;
    QString argument;

    bool operator==(const WindowInfo &) const = default;
};

} // namespace velk::platform
