#pragma once

#include "platform/namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace velk::floor {

// What the orders board needs of its page: the busy layer over a running
// action, toasts and the success sound. The page fills it with the kit's;
// tests record what was asked.
struct BoardSeam
{
    // Runs the action under the page's busy layer and passes its failure on.
    std::function<QCoro::Task<>(std::function<QCoro::Task<>()>)> underBusy;
    // A success or (error set) an error toast.
    std::function<void(QString text, bool error)> toast;
    std::function<void(QString text)> info;
    std::function<void()> successSound;
};

} // namespace velk::floor
