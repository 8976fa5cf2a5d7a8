#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::displays {

// One order line as the guests see it, its texts already in their language.
struct DisplayLine
{
    QString title;
    std::optional<QString> detail; // "2 × 12 000", modifiers
    std::optional<qint64> qty;     // none for a weighed line
    bool weighed = false;
    qint64 amount = 0;                // net, minor units
    std::optional<qint64> fullAmount; // before discount and promotion, struck through
    std::optional<QString> badge;     // promotion or discount mark

    // Keys in this order; detail, qty, fullAmount and badge only when
    // present, weighed only when true.
    Json toJson() const;
    // Missing or null keys read as the defaults; a wrong type throws
    // JsonShapeError.
    static DisplayLine fromJson(const Json &j);

    bool operator==(const DisplayLine &) const = default;
};

} // namespace velk::displays
