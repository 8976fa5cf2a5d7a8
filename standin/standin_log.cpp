#include "standin_log.h"

Q_LOGGING_CATEGORY(lcStandIn, "velk.standin")
