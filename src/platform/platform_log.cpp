/*
 * Defines the logging category that the platform code's warnings go through.
 */
#include "platform/platform_log.h"

namespace velk::platform {

Q_LOGGING_CATEGORY(lcPlatform, "velk.platform")

} // namespace velk::platform
