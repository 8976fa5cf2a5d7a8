#include "kit/screen_log.h"

namespace velk::inline kit {

Q_LOGGING_CATEGORY(lcScreen, "velk.screen", QtWarningMsg)

} // namespace velk::inline kit
