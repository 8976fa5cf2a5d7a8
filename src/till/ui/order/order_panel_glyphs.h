/*
 * Names the icon characters that the panel and its buttons draw. Each is a single code unit from
 * Unicode's private use area, so it shows the intended picture only in the icon font, which
 * PanelButton selects through kit::iconFont before drawing. In an ordinary text font these
 * characters have no agreed meaning.
 */
#pragma once

#include <QChar>

#include "kit/screen_namespaces.h"

// The order panel's glyphs of the icon font.
namespace velk::till::glyphs {
inline constexpr QChar person{0xe7fd};
inline constexpr QChar personAdd{0xe7fe};
inline constexpr QChar people{0xe7ef};
inline constexpr QChar schedule{0xe8b5};
inline constexpr QChar badge{0xea67};
inline constexpr QChar table{0xeac6};
inline constexpr QChar gift{0xe8f6};
inline constexpr QChar delivery{0xea72};
inline constexpr QChar scale{0xeb5f};
inline constexpr QChar plus{0xe145};
inline constexpr QChar minus{0xe15b};
inline constexpr QChar split{0xe0b6};
inline constexpr QChar more{0xe5d3};
inline constexpr QChar remove{0xe92e};
inline constexpr QChar tag{0xe54e};
inline constexpr QChar percent{0xeb58};
inline constexpr QChar hold{0xe1a2};
inline constexpr QChar loyalty{0xe89a};
inline constexpr QChar course{0xe561};
inline constexpr QChar mix{0xe6c4};
inline constexpr QChar clearAll{0xe16c};
inline constexpr QChar close{0xe5cd};
} // namespace velk::till::glyphs
