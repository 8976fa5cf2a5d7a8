/*
 * Defines the logging category that filter rules address as velk.core.
 */
#include "core/core_log.h"

namespace velk::core {

Q_LOGGING_CATEGORY(lcCore, "velk.core")

} // namespace velk::core
