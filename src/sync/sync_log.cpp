#include "sync/sync_log.h"

namespace velk::inline sync {

Q_LOGGING_CATEGORY(lcSync, "velk.sync")

} // namespace velk::inline sync
