#pragma once

#include <QLoggingCategory>

// What the stand-in service reports to whoever runs it.
Q_DECLARE_LOGGING_CATEGORY(lcStandIn)
