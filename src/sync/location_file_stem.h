#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::sync {

// The name, without extension, of a file that belongs to one location: the
// id itself when it is short and made of letters, digits, '_' and '-' only,
// else its readable part, '~' (which no such id holds) and a hash of the
// whole id — one name per id, and none that climbs out of its folder.
QString locationFileStem(const QString &locationId);

} // namespace velk::sync
