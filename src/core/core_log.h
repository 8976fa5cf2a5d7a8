#pragma once

#include <QLoggingCategory>

#include "platform/namespaces.h"

namespace velk::core {

// What the service client and the data model report.
Q_DECLARE_LOGGING_CATEGORY(lcCore)

} // namespace velk::core
