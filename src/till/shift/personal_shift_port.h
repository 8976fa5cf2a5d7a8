#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::till {

// How the till reaches a user's personal shift (the clock-in), which the
// till's screen supplies: one asks since when the user's shift is open
// (none: closed; a failure raises), the other runs the clock-in flow with
// its questions and toasts. Either may be empty: the state then stays
// undetermined and selling goes on.
struct PersonalShiftPort
{
    std::function<QCoro::Task<std::optional<QDateTime>>(ServiceClient api, RosterUser user)> openSince;
    std::function<QCoro::Task<>(RosterUser user)> runFlow;
};

} // namespace velk::till
