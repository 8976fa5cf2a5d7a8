#pragma once

#include "displays/customer_display_look.h"
#include "displays/customer_display_snapshot.h"

#include <QImage>
#include <QSizeF>

#include <optional>

namespace velk::displays {

class DisplayPictures;

// Everything one frame of the guests' display is drawn from: the window's
// size, what the till sent, and where the view's animations stand.
struct DisplayPageInput
{
    QSizeF size;
    const CustomerDisplaySnapshot *snapshot = nullptr;
    const CustomerDisplayLook *look = nullptr;
    QImage logoPicture; // the receipt's logo, decoded; null without one
    DisplayPictures *pictures = nullptr;
    int promoIndex = 0;
    int fadingFrom = -1; // the promo picture fading out, -1 for none
    qreal fade = 1;      // how far the new promo picture has faded in
    qreal linesScroll = 0;
    std::optional<qreal> highlightTop; // none: on the last line
};

} // namespace velk::displays
