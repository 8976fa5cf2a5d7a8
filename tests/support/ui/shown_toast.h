#pragma once

#include "kit/toast_host.h"
#include "kit/velk_toast.h"

#include <QString>

namespace velktest {

// The toast showing over `context`'s window, or none once it has closed.
inline velk::VelkToast *shownToast(const QWidget *context)
{
    velk::ToastHost *host = velk::ToastHost::of(context);
    velk::VelkToast *toast = host ? host->current() : nullptr;
    return toast && !toast->isClosed() ? toast : nullptr;
}

// Its message; empty while none shows.
inline QString shownToastText(const QWidget *context)
{
    const velk::VelkToast *toast = shownToast(context);
    return toast ? toast->message() : QString();
}

} // namespace velktest
