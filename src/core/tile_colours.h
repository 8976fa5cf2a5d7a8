#pragma once

#include <QColor>

#include "platform/namespaces.h"

namespace velk::core {

// A colour dark enough to carry white text: moved 8 % toward opaque black at
// a time, at most 20 times, until its contrast with white reaches 5.0.
QColor tileFill(const QColor &colour);
// Text and icon colour on a fill: dark on a light fill, else white.
QColor tileTextOn(const QColor &fill);
// WCAG 2 relative luminance, alpha ignored.
double relativeLuminance(const QColor &colour);

} // namespace velk::core
