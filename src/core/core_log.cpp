#include "core/core_log.h"

namespace velk::inline core {

Q_LOGGING_CATEGORY(lcCore, "velk.core")

} // namespace velk::inline core
