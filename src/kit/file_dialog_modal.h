#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

class QFileDialog;
class QWidget;

namespace velk::kit {

// The system's file dialog drawn inside the window (a kit modal, not a second
// native window) and driven by the window's own event loop. `setUp` gives it
// its mode, filters, folder and suggested name. The chosen path, or none when
// the dialog was closed without one.
QCoro::Task<std::optional<QString>> askFilePath(QWidget *context, std::function<void(QFileDialog *)> setUp);
// The same dialog choosing one file or several at once: the chosen paths in
// the order chosen, empty when it was closed without any.
QCoro::Task<QStringList> askFilePaths(QWidget *context, std::function<void(QFileDialog *)> setUp);

} // namespace velk::kit
