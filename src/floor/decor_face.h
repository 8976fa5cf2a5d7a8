#pragma once

#include "core/menu/menu_floor.h"
#include "floor/floor_plan.h"
#include "platform/namespaces.h"

#include <QColor>
#include <QString>

namespace velk::floor {

// How one decor object is drawn, worked out from its fields by its drawing
// class; the drawing only follows it. Lengths are plan units unless named
// in pixels.
struct DecorFace
{
    enum class Shape {
        None,   // a label alone, or a picture
        Rect,   // rounded by `radius`
        Circle, // the ellipse of the box
        Half,   // the upper half of an ellipse, flat along the bottom
        Symbol, // a window, door or plant symbol over the whole box
    };
    enum class Fill { None, Plain, Wall, Bar, Column };

    DecorStyle style = DecorStyle::Solid;
    Shape shape = Shape::Rect;
    Fill fill = Fill::Plain;
    QColor fillColor;
    double radius = 0;
    // Without a border the width is 0.
    QColor borderColor;
    double borderWidth = 0; // pixels
    // A shadow below: opacity 0 for none.
    double shadowOpacity = 0;
    double shadowOffset = 0;
    double shadowBlur = 0;

    bool showLabel = false;
    QString label;
    QColor labelColor;
    int labelWeight = 600;
    double letterSpacing = 0;
    // Quarter turns of the label, clockwise, so that with the object's own
    // turn it never reads upside down.
    int quarterTurns = 0;
    // A half shape centres its label below the middle, by this share of its
    // height.
    double labelDrop = 0;
    double fontSize = 22;

    // The recipe for an unselected object; a selected one is outlined by its
    // drawing.
    static DecorFace of(const FloorObject &object);
};

// Quarter turns of an object's label: `textRotation` 90 or 270 as asked,
// without one a tall object reads upward; then turned half round when the
// object's own rotation would show it upside down.
int labelQuarterTurns(const FloorObject &object);

// Dark ink on light colours, white on dark ones.
QColor inkOn(const QColor &color);

} // namespace velk::floor
