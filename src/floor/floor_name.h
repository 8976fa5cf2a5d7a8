#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::floor {

// A name as the floor, kitchen and pickup screens show it: a plain value as
// its text; a map from language to text gives the interface language's
// entry, else "ru", else its first value. A map without any entry shows "?",
// the mark the lists use for a name they cannot tell.
QString floorName(const Json &value);

} // namespace velk::floor
