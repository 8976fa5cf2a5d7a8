#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

namespace velk::inline ui {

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

} // namespace velk::inline ui
