#pragma once

#include "office/group_tile.h"
#include "platform/namespaces.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

namespace velk::office {

// A titled, coloured group of tiles as the office home and the till's tools
// build it afresh at every repaint; the tile grid draws what it is given.
struct TileGroup
{
    QChar icon;
    QString title;
    QRgb colour = 0;
    QList<GroupTile> tiles;
    // A status line under the title; may hold line breaks.
    std::optional<QString> subtitle;
    bool centredSubtitle = false;
    // Tiles two a row, and the group may span two columns of a wide grid.
    bool wide = false;
};

} // namespace velk::office
