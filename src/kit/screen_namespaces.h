#pragma once

#include "platform/namespaces.h"

// The screens (src/<area>/ui) share their area's namespace and see the kit
// besides the areas below. Included by every screen header; a logic
// library cannot include it (the kit is out of its sight), so it never
// sees a widget name.

namespace velk::shell {
using namespace kit;
} // namespace velk::shell
namespace velk::sync {
using namespace kit;
} // namespace velk::sync
namespace velk::printing {
using namespace kit;
} // namespace velk::printing
namespace velk::till {
using namespace kit;
} // namespace velk::till
namespace velk::floor {
using namespace kit;
} // namespace velk::floor
namespace velk::kitchen {
using namespace kit;
} // namespace velk::kitchen
namespace velk::displays {
using namespace kit;
} // namespace velk::displays
namespace velk::office {
using namespace kit;
} // namespace velk::office
