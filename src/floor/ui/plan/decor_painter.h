#pragma once

#include "floor/floor_plan.h"
#include "kit/screen_namespaces.h"

#include <QSizeF>

class QPainter;

namespace velk::floor {

// The symbols of windows, doors and plants over a decor object's box; other
// styles draw nothing here.
struct DecorPainter
{
    DecorStyle style = DecorStyle::Window;
    double scale = 1;
    bool selected = false;

    void paint(QPainter &painter, QSizeF box) const;

    bool operator==(const DecorPainter &) const = default;
};

// A selected object's outline: 2 pixels of blue, 2 pixels outside its box.
void paintSelection(QPainter &painter, QSizeF box);

} // namespace velk::floor
