/*
 * Derives tile colours from relative luminance: tileFill() darkens a colour step by step for white
 * text, and tileTextOn() picks the text colour for a given fill.
 */
#include "core/tile_colours.h"

#include <cmath>

namespace velk::core {

namespace {

constexpr QRgb kDarkOnLight = 0xFF1C1C1E;

} // namespace

double relativeLuminance(const QColor &colour)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

QColor tileFill(const QColor &colour)
{
    QColor c = colour;
    for (int step = 0; step < 20; ++step) {
        // White has luminance 1.0, hence the 1.05 on top. A contrast of 5.0 is reached once the
        // fill's luminance is at most 1.05 / 5.0 - 0.05 = 0.16.
        const double contrast = (1.0 + 0.05) / (relativeLuminance(c) + 0.05);
        if (contrast >= 5.0)
            break;
        // Channels are whole numbers: each step keeps the whole part.
        c = QColor(int(c.red() * 0.92), int(c.green() * 0.92), int(c.blue() * 0.92),
                   int(c.alpha() + (255 - c.alpha()) * 0.08));
    }
    return c;
}

QColor tileTextOn(const QColor &fill)
{
    return relativeLuminance(fill) > 0.5 ? QColor::fromRgba(kDarkOnLight) : QColor(Qt::white);
}

} // namespace velk::core
