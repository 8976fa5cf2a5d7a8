#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

namespace velk::till {

// The minutes of today's personal summary: those of the open shift, else the
// day's, else none. Anything negative or not a number counts as 0, so the
// close question never reads "-1 ч -5 мин".
struct WorkedTime
{
    static int minutes(const Json &summary);
    static int hours(int minutes) { return minutes / 60; }
    static int restMinutes(int minutes) { return minutes % 60; }
};

} // namespace velk::till
