#pragma once

#include "platform/namespaces.h"

#include <QDateTime>

#include <optional>

namespace velk::office {

// The periods of an item's movement history, in the order of their chips.
enum class StockPeriod { Today, Week, Month, All };

// The instants a history request carries; none for all time.
struct StockRange
{
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;

    // Up to local midnight at the start of tomorrow, from 24, 7 × 24 or
    // 30 × 24 exact hours before it: across a change of clocks the start
    // lands an hour off midnight, as the service counts it.
    static StockRange of(StockPeriod period, const QDateTime &now);
};

} // namespace velk::office
