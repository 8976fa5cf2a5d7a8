#pragma once

#include "core/roster_user.h"
#include "core/service_client.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace velk::inline ui {

// What the till screen opens that other parts of the program build: each is
// filled where that part is wired (app/ or its own screen file); an empty
// one leaves its button or step inert until then.
struct TillScreenSeams
{
    // Since when the user's own shift is open today (none: closed); a
    // failure raises. Empty: the summary's `openSince` is read directly.
    std::function<QCoro::Task<std::optional<QDateTime>>(ServiceClient api, RosterUser user)>
        personalOpenSince;
    // The clock-in (or clock-out) flow with its own questions and toasts.
    std::function<QCoro::Task<>(QWidget *context, ServiceClient api, RosterUser user)> personalShiftAction;
    // The till's screen settings (tile size, prices, text scale).
    std::function<void(QWidget *context)> showScreenSettings;
    // The app bar's messages envelope for the acting user.
    std::function<QWidget *(ServiceClient api, RosterUser user)> messagesEnvelope;
};

TillScreenSeams &tillScreenSeams();

} // namespace velk::inline ui
