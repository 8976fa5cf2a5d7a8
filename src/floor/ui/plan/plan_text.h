#pragma once

#include <QFont>

#include "kit/screen_namespaces.h"

namespace velk::floor {

// The interface face at a size in pixels of the plan: plan texts scale with
// the plan, not with the workplace text size.
QFont planFont(double px, int weight);

} // namespace velk::floor
