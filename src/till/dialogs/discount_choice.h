#pragma once

#include "core/menu/menu_sales.h"
#include "platform/namespaces.h"

#include <array>
#include <optional>

namespace velk::till {

// What the discount chooser gives back: a saved preset, or a manual option.
struct DiscountChoice
{
    static constexpr int kOtherPercent = -1;
    static constexpr int kFixedAmount = -2;
    // The manual options in the order the chooser shows them: percents, then
    // another percent and a fixed amount, which the caller asks for next.
    static constexpr std::array<int, 9> kManualOptions{0, 5, 10, 15, 20, 25, 30, kOtherPercent, kFixedAmount};

    std::optional<DiscountPreset> preset;
    // The manual option; 0 when a preset was chosen.
    int value = 0;

    // The positions of the saved presets whose name holds the query, compared
    // in lower case; the query is trimmed first and an empty one keeps every
    // preset.
    static QList<int> matching(const QList<DiscountPreset> &presets, const QString &query);
};

} // namespace velk::till
