#pragma once

#include "office/tile_group.h"
#include "platform/namespaces.h"

#include <QList>
#include <Qt>

#include <optional>

namespace velk::office {

// One column of a tile grid: where it stands across the grid (logical
// pixels from the grid's left edge, mirrored for right-to-left) and which
// groups it stacks, by their index in the caller's list.
struct ColumnSlot
{
    double x = 0;
    double width = 0;
    QList<int> groups;

    bool operator==(const ColumnSlot &) const = default;
};

// How a tile grid spreads its groups over the width it is given: a column
// per 230 pixels, at most the limit (the number of groups when there is
// none); one column turns every group into a compact button, and from three
// columns on the first wide group spans the last two above them.
struct ColumnLayout
{
    enum class Kind {
        Single,  // the one group's card at full width, nothing measured
        Compact, // one column: a button per group
        Plain,   // round-robin over the columns
        Wide,    // the wide group spans the last two columns, the rest flow
    };

    static constexpr double kColumnWidth = 230;
    static constexpr double kMargin = 16;
    static constexpr double kGap = 10;

    Kind kind = Kind::Single;
    int columns = 1;
    // Every column slot in order from the start edge, empty ones included.
    // In the wide layout the last two stand below the wide group's card.
    QList<ColumnSlot> columnSlots;
    // The wide layout's spanning group and its block.
    int wideGroup = -1;
    double wideX = 0;
    double wideWidth = 0;

    static ColumnLayout of(const QList<TileGroup> &groups, double width, std::optional<int> limit,
                           Qt::LayoutDirection direction = Qt::LeftToRight);

    bool operator==(const ColumnLayout &) const = default;
};

} // namespace velk::office
