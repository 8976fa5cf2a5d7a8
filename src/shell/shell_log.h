#pragma once

#include <QLoggingCategory>

#include "platform/namespaces.h"

namespace velk::shell {

// What start-up, the updater and the other shell services report.
Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace velk::shell
