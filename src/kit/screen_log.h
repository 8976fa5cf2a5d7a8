#pragma once

#include <QLoggingCategory>

namespace velk::inline kit {

// What the window shows: the screen on top, the toasts, the status pills'
// changes. For support logs and the end-to-end roads, which read it; silent
// unless asked for: QT_LOGGING_RULES="velk.screen.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcScreen)

} // namespace velk::inline kit
