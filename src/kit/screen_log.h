#pragma once

#include <QLoggingCategory>

#include "platform/namespaces.h"

namespace velk::kit {

// What the window shows: the screen on top, the toasts, the status pills'
// changes. For support logs and the end-to-end roads, which read it; silent
// unless asked for: QT_LOGGING_RULES="velk.screen.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcScreen)

} // namespace velk::kit
