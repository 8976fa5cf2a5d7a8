#pragma once

#include "platform/namespaces.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <qcoro/qcorotask.h>

namespace velk::kit {

// Where the print dialog sends a document: a spooler queue, or a file when
// the dialog prints to one; and the page chosen there (its size and the
// printer's own margins), which a document laid out for it follows.
struct PrintDestination
{
    QString printer; // empty when printing to a file
    QString file;    // the PDF's path when printing to a file
    QPageLayout layout;

    bool toFile() const { return printer.isEmpty(); }
};

// Hands a PDF to the destination: one spooler job titled `title`, or the
// file written whole through a temporary name. Raises std::runtime_error
// when the printer does not take it or the file cannot be written.
QCoro::Task<> deliverPdf(PrintDestination destination, QString title, QByteArray pdf);

} // namespace velk::kit
