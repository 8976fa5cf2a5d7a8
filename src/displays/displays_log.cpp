/*
 * Defines the logging category that the header only declares.
 */
#include "displays/displays_log.h"

namespace velk::displays {

Q_LOGGING_CATEGORY(lcDisplays, "velk.displays")

} // namespace velk::displays
