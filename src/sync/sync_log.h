#pragma once

#include <QLoggingCategory>

#include "platform/namespaces.h"

namespace velk::sync {

// The sync area's log lines: the outbox, its journal and the store's work.
// Turned up with QT_LOGGING_RULES="velk.sync.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcSync)

} // namespace velk::sync
