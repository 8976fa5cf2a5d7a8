#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::core {

// A random version-4 UUID from the system's secure random source.
QString newUuid();

} // namespace velk::core
