#pragma once

#include "platform/namespaces.h"

namespace velk::floor {

// The arithmetic of a property panel's minus/value/plus row: a step either
// way is offered only when it stays within the bounds. The value shown may
// lie outside them (a rotation set on the canvas, a size from the service).
struct StepperRange
{
    int value = 0;
    int step = 1;
    int minimum = 0;
    int maximum = 0;

    bool canDown() const { return value - step >= minimum; }
    bool canUp() const { return value + step <= maximum; }
    int down() const { return value - step; }
    int up() const { return value + step; }

    // The rotation row: 15 degrees a step, from -15 so that minus at 0 wraps
    // to 345, up to 360 so that plus at 345 wraps to 0 and stops above it.
    // Its results pass through canvas::normalized.
    static StepperRange rotation(int degrees) { return {degrees, 15, -15, 360}; }
};

} // namespace velk::floor
