#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

// Where a widget's ink lies across its width: "left" or "right" when it
// leans against that edge, "middle" when it stands within 8 pixels of the
// centre, "none" when the widget is one colour (its top-left pixel's).
inline QString inkSide(QWidget &widget)
{
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ground = image.pixel(0, 0);
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != ground) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    if (last < 0)
        return QStringLiteral("none");
    const int before = first;
    const int after = image.width() - 1 - last;
    if (std::abs(before - after) <= 8)
        return QStringLiteral("middle");
    return before < after ? QStringLiteral("left") : QStringLiteral("right");
}
