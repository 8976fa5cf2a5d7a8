#pragma once

#include <QLoggingCategory>

namespace velk::inline printing {

// The printing area's log lines: printers, slips and the fiscal relay.
// Turned up with QT_LOGGING_RULES="velk.printing.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)

} // namespace velk::inline printing
