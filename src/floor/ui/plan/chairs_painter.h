#pragma once

#include <QColor>
#include <QSizeF>

#include "kit/screen_namespaces.h"

class QPainter;

namespace velk::floor {

// The chairs around one table, drawn under it. Equal painters draw the same.
struct ChairsPainter
{
    int seats = 0;
    bool round = false;
    double scale = 1;
    QColor fill;
    QColor outline;

    // Into the table's box of `box` pixels, its top-left corner at 0, 0.
    void paint(QPainter &painter, QSizeF box) const;

    bool operator==(const ChairsPainter &) const = default;
};

} // namespace velk::floor
