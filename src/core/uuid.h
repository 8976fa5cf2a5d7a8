#pragma once

#include <QString>

// A random version-4 UUID from the system's secure random source.
QString newUuid();
