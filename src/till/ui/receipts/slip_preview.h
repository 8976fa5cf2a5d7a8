#pragma once

#include "kit/screen_namespaces.h"
#include "printing/printer_settings.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace velk::till {

// A slip on screen before it goes to paper: a centred modal 460 wide with
// the title, the lines at the printer's width in monospace on white, long
// lines wrapping, and one full-width print button ("Принтер не настроен"
// without a printer, still pressable). A printed slip closes the modal; a
// printer failure is an error toast and the modal stays for another try.
// Completes when the modal closes. `buttonLabel`: the print button's
// caption in place of the till's own.
QCoro::Task<> showSlipPreview(QWidget *context, QString title, QStringList lines, PrinterSettings settings,
                              std::optional<QString> buttonLabel = std::nullopt);

} // namespace velk::till
