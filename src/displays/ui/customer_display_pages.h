#pragma once

#include "displays/customer_display_phase.h"
#include "displays/ui/display_page_input.h"
#include "displays/ui/display_scene.h"

#include <QSizeF>

namespace velk::displays {

// The pages of the guests' display, laid out for 1920 × 1080 and scaled to
// the window: the idle page (promo pictures, or the venue's logo, name and a
// welcome), the order page (the lines or the payment's QR code beside the
// totals or the payment) and the thank-you page. The pages are a picture for
// the guests, not an interface: they stay left to right in every language,
// and only the texts follow the snapshot's language.
class CustomerDisplayPages
{
public:
    enum class Page { Idle, Check, Thanks };

    static constexpr qreal kBaseWidth = 1920;
    static constexpr qreal kBaseHeight = 1080;

    // min(width / 1920, height / 1080), held to 0.45 .. 2.0.
    static qreal scaleFor(const QSizeF &size);
    // Taller than 1.1 times the width.
    static bool portraitFor(const QSizeF &size);
    static Page pageOf(CustomerDisplayPhase phase);
    // The payment shows its QR picture instead of the lines.
    static bool showsQr(const CustomerDisplaySnapshot &snapshot);

    static DisplayScene build(const DisplayPageInput &input);
    // Only the order lines' measures of the scene build() would give (its
    // lines' content, view and last line), without laying out a thing.
    static DisplayScene measure(const DisplayPageInput &input);
};

} // namespace velk::displays
