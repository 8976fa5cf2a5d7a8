#pragma once

#include "kit/toast_host.h"
#include "kit/velk_toast.h"

#include <QString>

namespace velktest {

// The toast showing over `context`'s window, or none once it has closed.
inline velk::kit::VelkToast *shownToast(const QWidget *context)
{
    velk::kit::ToastHost *host = velk::kit::ToastHost::of(context);
    velk::kit::VelkToast *toast = host ? host->current() : nullptr;
    return toast && !toast->isClosed() ? toast : nullptr;
}

// Its message; empty while none shows.
inline QString shownToastText(const QWidget *context)
{
    const velk::kit::VelkToast *toast = shownToast(context);
    return toast ? toast->message() : QString();
}

} // namespace velktest
