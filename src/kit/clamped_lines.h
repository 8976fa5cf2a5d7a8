#pragma once

#include "platform/namespaces.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace velk::kit {

// `text` wrapped at `width` in `font` on at most `maxLines` lines, the last
// one cut with an ellipsis when the text goes on.
QStringList clampedLines(const QString &text, const QFont &font, int width, int maxLines);

} // namespace velk::kit
