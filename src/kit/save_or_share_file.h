#pragma once

#include "platform/namespaces.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace velk::kit {

// Saves bytes where the user chooses: the save-file dialog (SaveFileChooser)
// with `fileName` suggested. False when it was dismissed, with nothing
// written; otherwise the bytes are in the file, which is always written
// whole and replaced at once (a temporary name, then a rename), so an older
// file never stays and a cut-off write never leaves half a file. A write
// that fails raises std::runtime_error and leaves what was there.
QCoro::Task<bool> saveOrShareFile(QWidget *context, QByteArray bytes, QString fileName);

// Writes `bytes` to `path` through a temporary file and a rename; raises
// std::runtime_error when that fails, the old file untouched.
void writeFileWhole(const QString &path, const QByteArray &bytes);

} // namespace velk::kit
