#pragma once

#include "platform/namespaces.h"

namespace velk::office {

// How a group of stat tiles fills a width W (logical pixels): as many 150-px
// columns as fit with 8-px gaps (one to eight); never more tiles a row than
// there are items, but on a wide page (600 and more) one to three tiles take
// the places of a four-column grid and leave the rest of the line empty.
// Tiles are all one width and wrap onto new rows, 8 px apart both ways.
struct StatTileGrid
{
    static constexpr int kGap = 8;

    int columns = 1;   // places a row would hold
    int perRow = 1;    // tiles a row holds (n)
    int tileWidth = 0; // floor((W - (n - 1) * gap) / n)
    int rows = 0;      // rows the items fill

    static StatTileGrid at(int width, int items);
    // Where tile `index` starts from the group's left edge.
    int x(int index) const { return (index % perRow) * (tileWidth + kGap); }
    int row(int index) const { return index / perRow; }
};

} // namespace velk::office
