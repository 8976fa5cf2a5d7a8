#pragma once

#include "core/json.h"
#include "platform/monitor_info.h"
#include "platform/namespaces.h"

#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>

namespace velk::displays {

// Where the guests' display window goes: a monitor's work area, filled when
// the monitor is not the till's own.
struct DisplayPlacement
{
    QRectF rect;
    bool fullScreen = false;

    // {x, y, width, height, fullScreen}
    Json toJson() const;
    // The placement the till sent; fullScreen counts only when exactly true.
    // Numbers missing, not finite, or a width or height not above 0 throw
    // JsonShapeError: the window then stays where it is.
    static DisplayPlacement fromJson(const Json &j);
    // The window's size out of full screen: 0.8 of the area, at most
    // 1280 × 720, centred on the area.
    QRect normalRect() const;
    bool operator==(const DisplayPlacement &) const = default;

    // The chosen monitor (by id), else the first that is not the primary,
    // else the first; none without monitors. Full screen only with two
    // monitors or more and a chosen one that is not the primary.
    static std::optional<DisplayPlacement> choose(const QList<MonitorInfo> &monitors,
                                                  const std::optional<QString> &primaryId,
                                                  const std::optional<QString> &chosenId);
};

} // namespace velk::displays
