#pragma once

#include <QLoggingCategory>

// What the OS facilities report (preferences, secrets, sound, processes).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
