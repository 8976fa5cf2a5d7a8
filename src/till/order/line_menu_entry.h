#pragma once

#include "platform/namespaces.h"

namespace velk::till {

// The line menu's entries, in the order it offers them; the menu dispatches
// on these, never on their texts.
enum class LineMenuEntry {
    SizeAndModifiers,
    Comment,
    Course,
    MoveToGuest,
    Discount,
    Delete,
};

} // namespace velk::till
