#pragma once

#include <QtGlobal>

#include "platform/namespaces.h"

namespace velk::core {

// Answer size caps. Lists and records stay far below the default; the menu
// of a large location (50 000 products) is some 16 MB.
inline constexpr qint64 kDefaultMaxAnswerBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMaxFileAnswerBytes = 64 * 1024 * 1024;
inline constexpr qint64 kMaxMenuAnswerBytes = 128 * 1024 * 1024;

} // namespace velk::core
