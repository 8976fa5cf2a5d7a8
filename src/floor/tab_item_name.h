#pragma once

#include "core/menu/name_map.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::floor {

// The language tab items are named in on paper and in the table actions:
// the receipt layout's, "ru" without a menu.
QString receiptLanguage(const Menu *menu);

// A tab item's or modifier's name in `language`: that entry, else "ru",
// else the first value. A name with no entry at all shows "?", the mark the
// floor uses for a name it cannot tell.
QString tabItemName(const NameMap &name, const QString &language);

} // namespace velk::floor
