#include "printing/printing_log.h"

namespace velk::inline printing {

Q_LOGGING_CATEGORY(lcPrinting, "velk.printing")

} // namespace velk::inline printing
