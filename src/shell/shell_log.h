#pragma once

#include <QLoggingCategory>

// What start-up, the updater and the other shell services report.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
