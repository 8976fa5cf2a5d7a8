#pragma once

#include <QLoggingCategory>

#include "platform/namespaces.h"

namespace velk::platform {

// What the OS facilities report (preferences, secrets, sound, processes).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace velk::platform
