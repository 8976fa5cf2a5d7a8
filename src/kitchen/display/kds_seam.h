#pragma once

#include "platform/namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::kitchen {

// What the kitchen display's logic needs of its page: the reason dialog and
// toasts. The page fills it with the kit's; tests answer in its stead.
struct KdsSeam
{
    // The reason chosen (already trimmed, "Без причины" for none), or none
    // when the dialog was left.
    std::function<QCoro::Task<std::optional<QString>>(QString title, QString subtitle, QString confirm)>
        pickReason;
    // An error toast, or (error false) an information toast.
    std::function<void(QString text, bool error)> toast;
};

} // namespace velk::kitchen
