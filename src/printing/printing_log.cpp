/*
 * Defines the category once, for all code that includes its declaration.
 */
#include "printing/printing_log.h"

namespace velk::printing {

Q_LOGGING_CATEGORY(lcPrinting, "velk.printing")

} // namespace velk::printing
