#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

namespace velk::office {

// A stored row's value under `key`, or nullptr when the row is no object or
// the value is missing or null: a form reads null as "not set".
const Json *storedMember(const Json &row, const char *key);

} // namespace velk::office
