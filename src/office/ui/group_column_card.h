#pragma once

#include "kit/screen_namespaces.h"
#include "office/tile_group.h"

#include <QList>
#include <QWidget>

namespace velk::office {

class GroupTileCell;

// The card of one tile group: a header in the group's colour (its icon and
// title in upper case, the status line under them), then its tiles, one a
// row or two a row for a wide group, the last cell of an odd wide group
// left empty. A new group changes the card in place: the tile cells stay
// and take their new tiles.
class GroupColumnCard : public QWidget
{
    Q_OBJECT
public:
    GroupColumnCard(TileGroup group, bool light, QWidget *parent = nullptr);

    void setGroup(TileGroup group);
    const TileGroup &group() const { return m_group; }
    // The cells in the group's order.
    const QList<GroupTileCell *> &cells() const { return m_cells; }
    int rows() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static constexpr int kRadius = 12;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int headerHeight(int width) const;
    void placeCells();

    TileGroup m_group;
    bool m_light;
    QList<GroupTileCell *> m_cells;
};

} // namespace velk::office
