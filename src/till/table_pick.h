#pragma once

#include "core/menu/menu_floor.h"
#include "platform/namespaces.h"

#include <optional>

namespace velk::till {

// The table picker's answer: the table chosen, or none for "no table". Left
// with Back, the picker answers nothing at all.
struct TablePick
{
    std::optional<MenuTable> table;
};

} // namespace velk::till
