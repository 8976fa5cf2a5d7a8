/*
 * Picks the area for the guests' display window and carries it as JSON. choose() selects a monitor
 * and its work area, toJson() and fromJson() move the result, and normalRect() derives the smaller
 * window used outside full screen.
 */
#include "displays/display_placement.h"

#include <algorithm>
#include <cmath>

namespace velk::displays {

Json DisplayPlacement::toJson() const
{
    Json j = Json::object();
    j["x"] = rect.x();
    j["y"] = rect.y();
    j["width"] = rect.width();
    j["height"] = rect.height();
    j["fullScreen"] = fullScreen;
    return j;
}

DisplayPlacement DisplayPlacement::fromJson(const Json &j)
{
    json::reqObject(j, "placement");
    const double x = json::reqNum(j, "x");
    const double y = json::reqNum(j, "y");
    const double width = json::reqNum(j, "width");
    const double height = json::reqNum(j, "height");
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height) ||
        !(width > 0) || !(height > 0))
        throw JsonShapeError("a placement of a finite area");
    // Unlike the four numbers, a missing or mistyped flag is no error and reads as false.
    const auto full = j.find("fullScreen");
    return {.rect = QRectF(x, y, width, height),
            .fullScreen = full != j.end() && full->is_boolean() && full->get<bool>()};
}

QRect DisplayPlacement::normalRect() const
{
    // Each side is capped by itself. An area of 1920 × 1080 at 0,0 gives 1536 × 864, cut to 1280 ×
    // 720 and placed at 320,180.
    const double width = std::min(0.8 * rect.width(), 1280.0);
    const double height = std::min(0.8 * rect.height(), 720.0);
    const QPointF centre = rect.center();
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height).toRect();
}

std::optional<DisplayPlacement> DisplayPlacement::choose(const QList<MonitorInfo> &monitors,
                                                         const std::optional<QString> &primaryId,
                                                         const std::optional<QString> &chosenId)
{
    if (monitors.isEmpty())
        return std::nullopt;
    const MonitorInfo *chosen = nullptr;
    if (chosenId) {
        for (const MonitorInfo &monitor : monitors) {
            if (monitor.id == *chosenId) {
                chosen = &monitor;
                break;
            }
        }
    }
    // Also reached when the chosen id matches no monitor. Without a primary id, every monitor
    // counts as not primary and the first one wins.
    if (!chosen) {
        for (const MonitorInfo &monitor : monitors) {
            if (monitor.id != primaryId) {
                chosen = &monitor;
                break;
            }
        }
    }
    if (!chosen)
        chosen = &monitors.first();
    DisplayPlacement placement;
    // Position and size fall back separately: to 0,0 and to the monitor's full size.
    const QPoint at = chosen->visiblePosition.value_or(QPoint(0, 0));
    const QSize size = chosen->visibleSize.value_or(chosen->size);
    placement.rect = QRectF(at, size);
    placement.fullScreen = monitors.size() >= 2 && chosen->id != primaryId;
    return placement;
}

} // namespace velk::displays
