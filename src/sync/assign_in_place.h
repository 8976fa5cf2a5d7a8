#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

namespace velk::sync {

// Makes `to` equal to `from`, keeping what `to` already holds where the two
// have the same shape: objects with the same keys in the same order, arrays
// (grown or cut to length) and texts are written over instead of being
// freed and allocated again. The views are made again from a thousand
// entries over a feed of thousands of items, and copying into a view made
// before spares the allocator most of that work.
void assignInPlace(Json &to, const Json &from);

} // namespace velk::sync
