#pragma once

#include "kit/screen_namespaces.h"
#include "till/board/board_view.h"
#include "till/ui/board/board_callbacks.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QScrollArea;

namespace velk::till {

class BoardHeadingBar;
class GroupTile;
class ProductGrid;

// The till's product board: the rail of groups, the heading bar with tabs and
// search, and the product grid. It holds only whether the search field is
// open and which group pictures failed; everything else comes from the till
// through setData, and every choice goes back through the callbacks. Set
// again in place: the field keeps focus and caret, rail and grid their
// scroll positions.
class ProductBoard : public QWidget
{
    Q_OBJECT
public:
    // Narrower boards stack the rail above the grid.
    static constexpr int kWideFrom = 620;

    explicit ProductBoard(BoardCallbacks callbacks, QWidget *parent = nullptr);

    // The view, the till's query as typed, and product id -> count in the order.
    void setData(const BoardView &view, const QString &query, const QHash<QString, int> &counts);
    // Only the order changed: rail, heading and tiles stay, the counts change.
    void setCounts(const QHash<QString, int> &counts);

    bool isWide() const { return width() >= kWideFrom; }
    BoardHeadingBar *headingBar() const { return m_heading; }
    ProductGrid *grid() const { return m_grid; }
    QScrollArea *rail() const { return m_railScroll; }
    const QList<GroupTile *> &railTiles() const { return m_railTiles; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void relayout();
    void applyGrid();

    BoardCallbacks m_callbacks;
    BoardView m_view;
    QHash<QString, int> m_counts;
    QScrollArea *m_railScroll = nullptr;
    QWidget *m_railContent = nullptr;
    QList<GroupTile *> m_railTiles;
    QWidget *m_divider = nullptr;
    BoardHeadingBar *m_heading = nullptr;
    ProductGrid *m_grid = nullptr;
    QString m_loggedRail; // what the screen log last said of the rail
};

} // namespace velk::till
