#pragma once

#include <QLoggingCategory>

// What the service client and the data model report.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
