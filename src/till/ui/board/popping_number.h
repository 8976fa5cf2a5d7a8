#pragma once

#include "kit/screen_namespaces.h"

namespace velk::till {

// The count badge's "×N": it pops whenever the count changes, from 0.55 up to
// 1.18 and back to 1.0 over 220 ms.
struct PoppingNumber
{
    static constexpr int kDurationMs = 220;

    // The scale at progress t (0..1).
    static double scaleAt(double t)
    {
        if (t <= 0)
            return 0.55;
        if (t >= 1)
            return 1.0;
        return t < 0.65 ? 0.55 + 0.63 * t / 0.65 : 1.18 - 0.18 * (t - 0.65) / 0.35;
    }
};

} // namespace velk::till
