#pragma once

#include "printing/printer_settings.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

class QWidget;

namespace velk::inline ui {

// A slip on screen before it goes to paper: a centred modal 460 wide with
// the title, the lines at the printer's width in monospace on white, long
// lines wrapping, and one full-width print button ("Принтер не настроен"
// without a printer, still pressable). A printed slip closes the modal; a
// printer failure is an error toast and the modal stays for another try.
// Completes when the modal closes.
QCoro::Task<> showSlipPreview(QWidget *context, QString title, QStringList lines, PrinterSettings settings);

} // namespace velk::inline ui
