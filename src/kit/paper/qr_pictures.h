#pragma once

#include "core/paper/qr_matrix.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QPainter;
class QWidget;

namespace velk::kit {

// Paints the dark modules of a code in a square of side `side` at `origin`:
// each a black rectangle half a unit wider and taller than its module, so
// neighbours leave no hairline between them; no anti-aliasing.
void paintQrModules(QPainter &painter, const QrMatrix &matrix, QPointF origin, qreal side);

// The picture put on a table: the code 1008 pixels square in a 96-pixel
// quiet zone, 1200 wide, with a title and a subtitle centred below it (each
// left out when absent or blank), as PNG bytes. Raises std::runtime_error
// when the text does not fit in a code.
QCoro::Task<QByteArray> qrPng(QString data, std::optional<QString> title, std::optional<QString> subtitle);

// One A4 page with 2 cm margins holding the picture centred in a box 100 mm
// wide, its proportions kept. Raises std::runtime_error when the picture
// cannot be read.
QByteArray qrSheetPdf(const QByteArray &png);

// Asks where to save through the save-file dialog (SaveFileChooser) with
// `name` suggested and writes the bytes there through a temporary file.
// False when the dialog was cancelled, with nothing written; a write that
// fails raises std::runtime_error.
QCoro::Task<bool> saveQrPng(QWidget *context, QByteArray png, QString name);

// Makes the sheet and asks for a printer through the print dialog
// (PrintDestinationChooser); the chosen printer gets the sheet as one job
// named `name`. Ends when the dialog closed, or the job was handed over;
// raises std::runtime_error when the printer would not take it.
QCoro::Task<> printQrPng(QWidget *context, QByteArray png, QString name);

} // namespace velk::kit
