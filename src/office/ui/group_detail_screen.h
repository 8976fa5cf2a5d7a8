#pragma once

#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"
#include "office/tile_group.h"

#include <QList>

namespace velk::office {

class GroupTileCell;

// The page of one group in the narrow layout: a bar in the group's colour
// with its title and the lock, the status line on a tinted strip, the tiles
// one a row, and the footer's back. It shows the group as it was when its
// button was tapped and does not follow later changes.
class GroupDetailScreen : public OfficePage
{
    Q_OBJECT
public:
    GroupDetailScreen(TileGroup group, bool light, QWidget *parent = nullptr);

    const QList<GroupTileCell *> &cells() const { return m_cells; }

private:
    TileGroup m_group;
    QList<GroupTileCell *> m_cells;
};

} // namespace velk::office
