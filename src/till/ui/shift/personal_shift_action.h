#pragma once

#include "core/roster_user.h"
#include "core/service/shift_requests.h"
#include "kit/screen_namespaces.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace velk::till {

// When the user's personal shift began, as a local time; none when no shift
// is open. Online only: failures reach the caller.
QCoro::Task<std::optional<QDateTime>> fetchPersonalOpenSince(ShiftRequests api, RosterUser user);

// Opens the user's personal shift when it is closed and closes it when it is
// open, each after a question; reports by toasts and calls onDone after a
// clock-in or clock-out went through. Online only: nothing is queued. Stops
// silently after any wait once its screen (context) is gone.
QCoro::Task<> personalShiftAction(QWidget *context, ShiftRequests api, std::function<void()> onDone,
                                  RosterUser user);

} // namespace velk::till
