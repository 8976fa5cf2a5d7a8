#pragma once

#include <QFont>

namespace velk::inline ui {

// The interface face at a size in pixels of the plan: plan texts scale with
// the plan, not with the workplace text size.
QFont planFont(double px, int weight);

} // namespace velk::inline ui
