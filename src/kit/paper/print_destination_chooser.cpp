#include "kit/paper/print_destination_chooser.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/signal_awaiter.h"

#include <memory>

namespace velk::kit {

namespace {

class SystemPrintDialog final : public PrintDestinationChooser
{
public:
    QCoro::Task<std::optional<PrintDestination>> choose(QWidget *context, QString documentName) override
    {
        // The dialog holds the printer until it is gone itself.
        auto printer = std::make_shared<QPrinter>();
        printer->setDocName(documentName);
        auto *dialog = new QPrintDialog(printer.get(), context ? context->window() : nullptr);
        QObject::connect(dialog, &QObject::destroyed, [printer] {});
        dialog->setWindowModality(Qt::WindowModal);
        // Only the printer, its page and a file are asked: the document is
        // laid out for the page chosen, whole.
        dialog->setOptions(QAbstractPrintDialog::PrintToFile);
        dialog->open();
        const int result = co_await platform::nextSignal(dialog, &QDialog::finished);
        dialog->deleteLater();
        if (result != QDialog::Accepted)
            co_return std::nullopt;
        PrintDestination destination;
        destination.layout = printer->pageLayout();
        if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
            destination.file = printer->outputFileName();
        else if (!printer->printerName().isEmpty())
            destination.printer = printer->printerName();
        else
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
    g_chooser = chooser;
}

} // namespace velk::kit
