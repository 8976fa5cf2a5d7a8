#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

// The texts and manner of a yes/no question.
struct ConfirmRequest
{
    QString title;
    QString message;
    QString confirmLabel;
    // The main table's cancel text when absent.
    std::optional<QString> cancelLabel;
    // The confirm button is the destructive red.
    bool danger = false;
    // The office look.
    bool light = false;
};

// Asks the question in a centred modal 480 wide. True only when the confirm
// button was pressed; cancel, the close button and a tap outside are false.
QCoro::Task<bool> confirmAction(QWidget *context, ConfirmRequest request);

} // namespace velk::kit
