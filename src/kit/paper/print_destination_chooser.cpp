/*
 * Asks for a print destination through a dialog whose functions are looked up in a module at run
 * time. choose() opens the dialog, waits for its finished signal, reads the choice and turns a
 * cancelled or empty one into none. instance() gives the replacement chooser when one is set,
 * otherwise the standard one.
 */
#include "kit/paper/print_destination_chooser.h"

#include "platform/module_entries.h"
#include "platform/module_library.h"
#include "platform/signal_awaiter.h"

#include <QDialog>

#include <stdexcept>

namespace velk::kit {

namespace {

using OpenDialog = decltype(&::velkOpenPrintDialog);
using DialogChoice = decltype(&::velkPrintDialogChoice);

// The system's print dialog comes with Qt's print support in a module,
// loaded when a dialog is first asked for.
const QString kPrintModule = QStringLiteral("velk_print");

class SystemPrintDialog final : public PrintDestinationChooser
{
public:
    QCoro::Task<std::optional<PrintDestination>> choose(QWidget *context, QString documentName) override
    {
        // Looked up once and kept, a null result included, so after a failed lookup later calls
        // throw as well.
        static const OpenDialog open =
            platform::ModuleLibrary::entryOf<OpenDialog>(kPrintModule, "velkOpenPrintDialog");
        static const DialogChoice choice =
            platform::ModuleLibrary::entryOf<DialogChoice>(kPrintModule, "velkPrintDialogChoice");
        if (!open || !choice)
            throw std::runtime_error("the print dialog could not be opened: its library did not load");
        QDialog *dialog = open(context, &documentName);
        const int result = co_await platform::nextSignal(dialog, &QDialog::finished);
        PrintDestination destination;
        if (result == QDialog::Accepted)
            choice(dialog, &destination.layout, &destination.file, &destination.printer);
        // The choice is read from the dialog before this. Deletion is deferred because the
        // dialog's finished signal may still be on the stack.
        dialog->deleteLater();
        if (result != QDialog::Accepted || (destination.file.isEmpty() && destination.printer.isEmpty()))
            co_return std::nullopt;
        co_return destination;
    }
};

PrintDestinationChooser *g_chooser = nullptr;

} // namespace

PrintDestinationChooser &PrintDestinationChooser::instance()
{
    static SystemPrintDialog standard;
    return g_chooser ? *g_chooser : standard;
}

void PrintDestinationChooser::setInstance(PrintDestinationChooser *chooser)
{
    // Only the pointer is kept: the caller owns the chooser and must reset this before destroying
    // it.
    g_chooser = chooser;
}

} // namespace velk::kit
