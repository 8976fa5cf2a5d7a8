#include "office/reports/stat_tile_grid.h"

#include <algorithm>

namespace velk::office {

StatTileGrid StatTileGrid::at(int width, int items)
{
    StatTileGrid grid;
    // Floor division: a negative width counts as no room at all.
    const int fit = width + kGap >= 0 ? (width + kGap) / 158 : -1;
    grid.columns = std::clamp(fit, 1, 8);
    grid.perRow = std::clamp(items, 1, grid.columns);
    if (width >= 600 && grid.perRow < 4)
        grid.perRow = std::clamp(4, 1, grid.columns);
    const int free = width - (grid.perRow - 1) * kGap;
    grid.tileWidth = std::max(0, free / grid.perRow);
    grid.rows = items <= 0 ? 0 : (items + grid.perRow - 1) / grid.perRow;
    return grid;
}

} // namespace velk::office
