#pragma once

#include "kit/screen_namespaces.h"
#include "office/reports/report_block.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace velk::office {

// Prints a report tab: the print dialog (PrintDestinationChooser) asks for a
// printer, or a file, and the page; the PDF is built for that page on a
// worker thread, so the window keeps drawing, and goes to the spooler as one
// job titled `title`, or into the file. Ends when it was handed over or the
// dialog was cancelled; raises std::runtime_error when the fonts, the
// document, the printer or the file fail.
QCoro::Task<> printReport(QWidget *context, QList<ReportBlock> blocks, QString emptyText, QString subtitle,
                          QString title, Qt::LayoutDirection direction = Qt::LeftToRight);

} // namespace velk::office
