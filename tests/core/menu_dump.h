#pragma once

#include "core/json.h"

using namespace velk;

namespace velk::inline core {
struct Menu;
} // namespace velk::inline core

// Every field of a parsed snapshot written out as JSON, so a checked golden
// file shows the whole typed model (derived values included: labels in
// several languages, absolute addresses, the logo test).
Json dumpMenu(const Menu &menu);
