/*
 * Judges an order's age against the limits drawn from its dishes, then fixes the header's tone,
 * text shade and clock from that one reading.
 */
#include "kitchen/display/kds_card_timing.h"

#include "core/order_timing.h"
#include "kitchen/display/kds_colours.h"
#include "sync/lenient_json.h"

namespace velk::kitchen {

KdsCardTiming KdsCardTiming::of(const Json &order, const QList<const Json *> &items, const QDateTime &now)
{
    const OrderTiming limits = OrderTiming::of(order, items);
    const double elapsed = OrderTiming::elapsedMinutes(order, now);
    KdsCardTiming timing;
    const bool warning = limits.warning(elapsed);
    // The first match wins, so a late priority order shows as overdue and priority hides a mere
    // warning.
    timing.tone = limits.overdue(elapsed)                    ? Tone::Overdue
                  : sync::lenient::isTrue(order, "priority") ? Tone::Priority
                  : warning                                  ? Tone::Warning
                                                             : Tone::Normal;
    // Text follows the warning limit and not the tone: a priority order past that limit keeps its
    // own colour but gets dark text.
    timing.darkText = warning;
    // With an overdue limit of 20 minutes, 23 elapsed minutes give −3.
    timing.clockMinutes = limits.expectedMinutes > 0 ? limits.overdueLimit - elapsed : elapsed;
    return timing;
}

QRgb KdsCardTiming::colour() const
{
    switch (tone) {
    case Tone::Overdue:
        return kdsColour::overdue;
    case Tone::Priority:
        return kdsColour::priority;
    case Tone::Warning:
        return kdsColour::warning;
    case Tone::Normal:
        break;
    }
    return kdsColour::fresh;
}

} // namespace velk::kitchen
