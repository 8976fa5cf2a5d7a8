#pragma once

// Each area's code sits in a namespace of its own (velk::<area>), its
// screens included, and sees by unqualified lookup the areas below it in
// the layer order (VELK_LOGIC_ORDER), never one above or beside it: a name
// from there is written with its area (till::TillScreen). Each area sees
// the one just below it, and through it every earlier one. The kit sits on
// the core; the screens of every area see the kit too (kit/screen_namespaces.h).

namespace velk::platform {}
namespace velk::i18n {
using namespace platform;
} // namespace velk::i18n
namespace velk::core {
using namespace i18n;
} // namespace velk::core
namespace velk::shell {
using namespace core;
} // namespace velk::shell
namespace velk::sync {
using namespace shell;
} // namespace velk::sync
namespace velk::printing {
using namespace sync;
} // namespace velk::printing
namespace velk::till {
using namespace printing;
} // namespace velk::till
namespace velk::floor {
using namespace till;
} // namespace velk::floor
namespace velk::kitchen {
using namespace floor;
} // namespace velk::kitchen
namespace velk::displays {
using namespace kitchen;
} // namespace velk::displays
namespace velk::office {
using namespace displays;
} // namespace velk::office
namespace velk::kit {
using namespace core;
} // namespace velk::kit
