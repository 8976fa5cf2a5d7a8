/*
 * Defines the logging category that the sync code writes to.
 */
#include "sync/sync_log.h"

namespace velk::sync {

Q_LOGGING_CATEGORY(lcSync, "velk.sync")

} // namespace velk::sync
