#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>

// Pixel checks of offscreen drawings: a colour within a few steps per
// channel (antialiasing, gradients), and how many pixels of an area are near
// a colour.
inline bool near(QColor a, QColor b, int step = 6)
{
    return std::abs(a.red() - b.red()) <= step && std::abs(a.green() - b.green()) <= step &&
           std::abs(a.blue() - b.blue()) <= step;
}

inline int countNear(const QImage &image, const QRect &area, QColor color, int step = 24)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (near(image.pixelColor(x, y), color, step))
                ++count;
        }
    }
    return count;
}
