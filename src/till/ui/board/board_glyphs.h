#pragma once

#include <QChar>

#include "kit/screen_namespaces.h"

// The product board's glyphs of the icon font that the kit has no use for.
namespace velk::till::glyphs {
inline constexpr QChar flashOn{0xe3e7}; // the popular products
inline constexpr QChar star{0xe838};    // a quick menu
inline constexpr QChar tune{0xe429};    // a product with options
inline constexpr QChar warning{0xe002}; // components missing
} // namespace velk::till::glyphs
