#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <optional>

namespace velk::office {

// Where the active switch of a menu form (a discount preset, a promotion, a
// price list) starts: on for a new row, and on for a stored one unless its
// `isActive` is false. A row saved before the flag existed stays active.
bool startsActive(const std::optional<Json> &row);

} // namespace velk::office
