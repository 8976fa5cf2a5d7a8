#pragma once

#include <QLoggingCategory>

#include "platform/namespaces.h"

namespace velk::printing {

// The printing area's log lines: printers, slips and the fiscal relay.
// Turned up with QT_LOGGING_RULES="velk.printing.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)

} // namespace velk::printing
