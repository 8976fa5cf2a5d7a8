#include "platform/module_library.h"

// Built into the programs of the build that do not sit beside the client:
// they find its modules where the build puts them, relative to their own
// folder. Set while the program starts, before any module is loaded.

namespace {

const bool g_added = [] {
    velk::platform::ModuleLibrary::addFolder(QStringLiteral(VELK_MODULE_FOLDER));
    return true;
}();

} // namespace
