#pragma once

#include <QLoggingCategory>

// What the shared widget kit reports.
Q_DECLARE_LOGGING_CATEGORY(lcKit)
