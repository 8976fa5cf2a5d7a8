#pragma once

#include "platform/namespaces.h"

#include <QRgb>

namespace velk::floor {

// The colours that mean something on the orders board, as ARGB.
namespace boardColour {
inline constexpr QRgb blue = 0xFF0A84FF;    // new, today's banquet, busy spinner
inline constexpr QRgb yellow = 0xFFFFD60A;  // cooking, timing warning, offline, priority, unpaid
inline constexpr QRgb green = 0xFF30D158;   // ready, on time, paid
inline constexpr QRgb red = 0xFFFF453A;     // overdue, refused operations, danger buttons
inline constexpr QRgb grey = 0xA6EBEBF5;    // neutral tags, pending operations, secondary text
inline constexpr QRgb border = 0xFF35353A;  // neutral card border, dividers
inline constexpr QRgb primary = 0xFF0071E3; // primary buttons
inline constexpr QRgb neutral = 0x57787880; // buttons neither primary nor danger
inline constexpr QRgb surface = 0xFF232326; // cards and the orders table
} // namespace boardColour

// The board's glyphs in the icon font.
namespace boardIcon {
inline constexpr char16_t receipt = 0xe8b0;
inline constexpr char16_t flame = 0xef55;
inline constexpr char16_t readyCheck = 0xe86c;
inline constexpr char16_t question = 0xe8fd;
inline constexpr char16_t error = 0xe000;
inline constexpr char16_t scheduleSend = 0xea0a;
inline constexpr char16_t cloudOff = 0xe2c1;
inline constexpr char16_t info = 0xe88e;
inline constexpr char16_t moneyOff = 0xe25c;
inline constexpr char16_t paidCheck = 0xe86c;
inline constexpr char16_t alarm = 0xe855;
inline constexpr char16_t clock = 0xe8b5;
inline constexpr char16_t priority = 0xe645;
inline constexpr char16_t chevron = 0xe5cc;
inline constexpr char16_t delivery = 0xe558;
inline constexpr char16_t hourglass = 0xe88b;
inline constexpr char16_t people = 0xe7fb;
inline constexpr char16_t calendar = 0xe935;
inline constexpr char16_t till = 0xf17e;
} // namespace boardIcon

} // namespace velk::floor
