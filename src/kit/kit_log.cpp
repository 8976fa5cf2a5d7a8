#include "kit/kit_log.h"

Q_LOGGING_CATEGORY(lcKit, "velk.kit")
