/*
 * Defines the logging category, with only warnings and above on by default.
 */
#include "kit/screen_log.h"

namespace velk::kit {

Q_LOGGING_CATEGORY(lcScreen, "velk.screen", QtWarningMsg)

} // namespace velk::kit
