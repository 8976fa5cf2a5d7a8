#include "displays/display_placement.h"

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
    const QPoint at = chosen->visiblePosition.value_or(QPoint(0, 0));
    const QSize size = chosen->visibleSize.value_or(chosen->size);
    placement.rect = QRectF(at, size);
    placement.fullScreen = monitors.size() >= 2 && chosen->id != primaryId;
    return placement;
}

} // namespace velk::displays
