#pragma once

#include <QColor>

// The colours of the app bar, the footer bar and the lock, by look.
struct BarColours
{
    QColor appBar, title, line, footer, lock;
};

// The office look (light) or the till look.
BarColours barColours(bool light);
