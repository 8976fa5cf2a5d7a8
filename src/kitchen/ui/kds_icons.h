#pragma once

#include "kit/screen_namespaces.h"

// The kitchen display's glyphs in the icon font.
namespace velk::kitchen::kdsIcon {

inline constexpr char16_t person = 0xe7fd;
inline constexpr char16_t delivery = 0xe558; // local_shipping
inline constexpr char16_t takeaway = 0xf1cc; // shopping_bag
inline constexpr char16_t table = 0xeac6;    // table_restaurant
inline constexpr char16_t receipt = 0xe8b0;
inline constexpr char16_t priority = 0xe645; // priority_high
inline constexpr char16_t waiter = 0xeb49;   // room_service
inline constexpr char16_t close = 0xe5cd;
inline constexpr char16_t halfCircle = 0xe1ae; // brightness_medium
inline constexpr char16_t note = 0xe0ca;       // chat_bubble
inline constexpr char16_t back = 0xe5c4;
inline constexpr char16_t orders = 0xe8f0; // view_column
inline constexpr char16_t dishes = 0xe561; // restaurant_menu
inline constexpr char16_t undo = 0xe166;
inline constexpr char16_t allDone = 0xe92d; // check_circle_outline
inline constexpr char16_t cloudOff = 0xe2c1;

} // namespace velk::kitchen::kdsIcon
