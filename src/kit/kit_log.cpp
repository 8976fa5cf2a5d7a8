#include "kit/kit_log.h"

namespace velk::inline kit {

Q_LOGGING_CATEGORY(lcKit, "velk.kit")

} // namespace velk::inline kit
