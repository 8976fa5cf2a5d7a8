#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

class QWidget;

namespace velk::kit {

// Where to save a file: the save-file dialog behind a seam tests answer. The
// standard chooser shows the system's dialog inside the window with the
// suggested name in the pictures folder (home where there is none).
class SaveFileChooser
{
public:
    virtual ~SaveFileChooser() = default;
    // The chosen path; none when the dialog was cancelled.
    virtual QCoro::Task<std::optional<QString>> choose(QWidget *context, QString suggestedName) = 0;

    static SaveFileChooser &instance();
    // Tests put their own chooser in; nullptr restores the standard one.
    static void setInstance(SaveFileChooser *chooser);
};

} // namespace velk::kit
