/*
 * Names the icon font's code points so that a widget can draw an icon as one character of text.
 * TableCell, for example, sets kit::iconFont and draws addCircle. Each value fits in 16 bits,
 * which a single QChar requires.
 */
#pragma once

#include <QChar>

#include "kit/screen_namespaces.h"

namespace velk::floor {

// Icon-font glyphs of the tables screen (Material Design Icons).
namespace floorGlyph {
inline constexpr QChar map{0xe55b};
inline constexpr QChar table{0xeac6};
inline constexpr QChar badge{0xea67};
inline constexpr QChar bolt{0xea0b};
inline constexpr QChar receipt{0xe8b0};
inline constexpr QChar alarm{0xe855};
inline constexpr QChar hourglass{0xe88b};
inline constexpr QChar checkCircle{0xe86c};
inline constexpr QChar seat{0xe903};
inline constexpr QChar cloudOff{0xe2c1};
inline constexpr QChar dining{0xe56c};
inline constexpr QChar addCircle{0xe148};
inline constexpr QChar refresh{0xe5d5};
} // namespace floorGlyph

} // namespace velk::floor
