#pragma once

#include <QLoggingCategory>

namespace velk::inline kit {

// What the shared widget kit reports.
Q_DECLARE_LOGGING_CATEGORY(lcKit)

} // namespace velk::inline kit
