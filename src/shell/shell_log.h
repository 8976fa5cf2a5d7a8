#pragma once

#include <QLoggingCategory>

namespace velk::inline shell {

// What start-up, the updater and the other shell services report.
Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace velk::inline shell
