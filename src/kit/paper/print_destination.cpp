/*
 * Sends finished PDF bytes to a file or to the spooler, whichever the destination names.
 */
#include "kit/paper/print_destination.h"

#include "kit/save_or_share_file.h"
#include "platform/spooler.h"

#include <stdexcept>

namespace velk::kit {

// Arguments come by value, so they live in the coroutine while it waits for the spooler.
QCoro::Task<> deliverPdf(PrintDestination destination, QString title, QByteArray pdf)
{
    if (destination.toFile()) {
        writeFileWhole(destination.file, pdf);
        co_return;
    }
    const platform::SpoolResult result = co_await platform::Spooler::instance().writeDocument(
        destination.printer, title, pdf, QByteArrayLiteral("application/pdf"));
    if (result != platform::SpoolResult::Done)
        throw std::runtime_error("the printer did not take the document");
}

} // namespace velk::kit
