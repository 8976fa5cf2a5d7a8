#pragma once

#include <QLoggingCategory>

namespace velk::inline sync {

// The sync area's log lines: the outbox, its journal and the store's work.
// Turned up with QT_LOGGING_RULES="velk.sync.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcSync)

} // namespace velk::inline sync
