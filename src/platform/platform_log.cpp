#include "platform/platform_log.h"

namespace velk::inline platform {

Q_LOGGING_CATEGORY(lcPlatform, "velk.platform")

} // namespace velk::inline platform
