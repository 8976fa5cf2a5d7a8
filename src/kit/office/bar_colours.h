#pragma once

#include <QColor>

#include "platform/namespaces.h"

namespace velk::kit {

// The colours of the app bar, the footer bar and the lock, by look.
struct BarColours
{
    QColor appBar, title, line, footer, lock;
};

// The office look (light) or the till look.
BarColours barColours(bool light);

} // namespace velk::kit
