#pragma once

#include <QRgb>

// The kitchen display's colours: a dish's state, a card's timing, the parts
// around them.
namespace velk::kitchen::kdsColour {

inline constexpr QRgb ready = 0xFF3FA34D;
inline constexpr QRgb inProgress = 0xFF1F5F96;
inline constexpr QRgb fresh = 0xFF2AA3DE; // new, served or unknown; also the normal header
inline constexpr QRgb overdue = 0xFFE0292B;
inline constexpr QRgb priority = 0xFFFFD60A;
inline constexpr QRgb warning = 0xFFF6E84C;
inline constexpr QRgb dark = 0xFF111111;
inline constexpr QRgb card = 0xFFF1F1F1;
inline constexpr QRgb doneName = 0xFF5C5C5C;
inline constexpr QRgb divider = 0xFFDDDDDD;
inline constexpr QRgb markedTab = 0xFFDCE08A;
inline constexpr QRgb offline = 0xFFFFD60A;

} // namespace velk::kitchen::kdsColour
