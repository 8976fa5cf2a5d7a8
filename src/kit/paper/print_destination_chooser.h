#pragma once

#include <QString>

#include "kit/paper/print_destination.h"

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

class QWidget;

namespace velk::kit {

// Which printer takes a document: the system's print dialog behind a seam
// tests answer. The standard chooser opens the dialog without a nested event
// loop and waits for it to close.
class PrintDestinationChooser
{
public:
    virtual ~PrintDestinationChooser() = default;
    // The chosen printer (or file) and page; none when cancelled.
    virtual QCoro::Task<std::optional<PrintDestination>> choose(QWidget *context, QString documentName) = 0;

    static PrintDestinationChooser &instance();
    // Tests put their own chooser in; nullptr restores the standard one.
    static void setInstance(PrintDestinationChooser *chooser);
};

} // namespace velk::kit
