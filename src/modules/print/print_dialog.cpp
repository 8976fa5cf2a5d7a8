#include "platform/module_entries.h"
#include "platform/module_library.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

// Qt's print support sits in this module, loaded when a print dialog is
// first asked for: the start does not load it.

extern "C" Q_DECL_EXPORT int velkModuleInterface()
{
    return velk::platform::ModuleLibrary::kInterface;
}

extern "C" Q_DECL_EXPORT QDialog *velkOpenPrintDialog(QWidget *parent, const QString *documentName)
{
    // The dialog holds the printer until it is gone itself.
    auto *printer = new QPrinter;
    printer->setDocName(*documentName);
    auto *dialog = new QPrintDialog(printer, parent ? parent->window() : nullptr);
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    dialog->setWindowModality(Qt::WindowModal);
    // Only the printer, its page and a file are asked: the document is
    // laid out for the page chosen, whole.
    dialog->setOptions(QAbstractPrintDialog::PrintToFile);
    dialog->open();
    return dialog;
}

extern "C" Q_DECL_EXPORT void velkPrintDialogChoice(QDialog *dialog, QPageLayout *layout, QString *file,
                                                    QString *printer)
{
    const QPrinter *chosen = static_cast<QPrintDialog *>(dialog)->printer();
    *layout = chosen->pageLayout();
    if (chosen->outputFormat() == QPrinter::PdfFormat && !chosen->outputFileName().isEmpty())
        *file = chosen->outputFileName();
    else
        *printer = chosen->printerName();
}
