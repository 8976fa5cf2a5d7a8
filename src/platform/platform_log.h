#pragma once

#include <QLoggingCategory>

namespace velk::inline platform {

// What the OS facilities report (preferences, secrets, sound, processes).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace velk::inline platform
