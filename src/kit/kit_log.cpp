#include "kit/kit_log.h"

namespace velk::kit {

Q_LOGGING_CATEGORY(lcKit, "velk.kit")

} // namespace velk::kit
