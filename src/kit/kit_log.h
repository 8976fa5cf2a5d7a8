#pragma once

#include <QLoggingCategory>

#include "platform/namespaces.h"

namespace velk::kit {

// What the shared widget kit reports.
Q_DECLARE_LOGGING_CATEGORY(lcKit)

} // namespace velk::kit
