#pragma once

#include <QRectF>
#include <QString>

#include <cmath>
#include <memory>
#include <optional>

#include "platform/namespaces.h"

namespace velk::floor {

// What the floor editor's tables and decor objects share: the hall, the box
// in plan units and the turn. Positions and sizes are real while editing
// (drags give fractions) and whole only where they leave the editor. The
// editor's lists hold items by identity, so selection and history compare
// addresses, never contents.
struct EItem
{
    virtual ~EItem() = default;

    QString zone; // the hall; "" is the unnamed hall, never none here
    // Top-left corner; a table off the plan has neither, an object always both.
    std::optional<double> x;
    std::optional<double> y;
    double width = 0;
    double height = 0;
    std::optional<int> fontSize;
    int rotation = 0; // whole degrees, clockwise, about the centre

    virtual bool isTable() const = 0;
    // A round table or a "circle" object keeps its height equal to its width.
    virtual bool keepsSquare() const = 0;
    // An underlay picture: drawn under everything, never marquee-selected.
    virtual bool isPicture() const { return false; }
    virtual std::shared_ptr<EItem> copy() const = 0;

    bool placed() const { return x.has_value() && y.has_value(); }
    // The unrotated rectangle; none for a table off the plan.
    std::optional<QRectF> box() const
    {
        if (!placed())
            return std::nullopt;
        return QRectF(*x, *y, width, height);
    }
};

// Plan units as they leave the editor: the nearest whole unit, halves away
// from zero.
inline int planUnits(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace velk::floor
