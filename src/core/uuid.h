#pragma once

#include <QString>

namespace velk::inline core {

// A random version-4 UUID from the system's secure random source.
QString newUuid();

} // namespace velk::inline core
