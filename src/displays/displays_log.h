#pragma once

#include <QLoggingCategory>

#include "platform/namespaces.h"

namespace velk::displays {

// What the guest-facing displays report ("customer display: …").
Q_DECLARE_LOGGING_CATEGORY(lcDisplays)

} // namespace velk::displays
