#pragma once

#include <QLoggingCategory>

namespace velk::inline core {

// What the service client and the data model report.
Q_DECLARE_LOGGING_CATEGORY(lcCore)

} // namespace velk::inline core
