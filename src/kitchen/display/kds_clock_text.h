#pragma once

#include "platform/namespaces.h"

#include <QString>

namespace velk::kitchen {

// A card's clock: "12:05", "−3:07" (a minus sign, not a hyphen) below an
// hour, "2 ч" from an hour on; halves round away from zero.
QString kdsClockText(double minutes);

} // namespace velk::kitchen
