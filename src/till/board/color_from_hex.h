#pragma once

#include <QColor>
#include <QString>

#include "platform/namespaces.h"

namespace velk::till {

// A category's colour text as a colour: the first "#" dropped, "FF" put in
// front of exactly six characters, the rest read as one hexadecimal number
// whose low 32 bits are alpha, red, green and blue. Text that does not read
// as a hexadecimal number gives opaque teal (#0F766E).
QColor colorFromHex(const QString &text);

} // namespace velk::till
