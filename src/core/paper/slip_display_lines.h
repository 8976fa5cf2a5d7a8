#pragma once

#include <QStringList>

#include "platform/namespaces.h"

namespace velk::core {

// A slip as screen text: one line per slip line but the logo, control lines
// (U+0001 and a tag, as the receipt printer reads them) shown as their text
// or a mark, centred where the paper centres. `width` is the paper's width in
// characters.
QStringList slipDisplayLines(const QStringList &lines, int width);

} // namespace velk::core
