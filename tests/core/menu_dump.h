#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

namespace velk::core {
struct Menu;
} // namespace velk::core

// Every field of a parsed snapshot written out as JSON, so a checked golden
// file shows the whole typed model (derived values included: labels in
// several languages, absolute addresses, the logo test).
Json dumpMenu(const Menu &menu);
