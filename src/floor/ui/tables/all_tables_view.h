#pragma once

#include "floor/ui/tables/tables_list_data.h"
#include "kit/screen_namespaces.h"

#include <QScrollArea>

namespace velk::floor {

class TableCell;
class WaiterTile;

// "Все столы": one entry per waiter section, the waiter tile beside the
// section's cells in lines of twelve, always with an empty cell to spare.
class AllTablesView : public QScrollArea
{
    Q_OBJECT
public:
    explicit AllTablesView(QWidget *parent = nullptr);

    void setData(TablesListData data);
    QList<WaiterTile *> waiterTiles() const { return m_tiles.mid(0, m_data.sections.size()); }
    // The cells of one section, in order.
    QList<TableCell *> cells(qsizetype section) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    TablesListData m_data;
    QWidget *m_content = nullptr;
    QList<WaiterTile *> m_tiles;
    QList<TableCell *> m_cells;
    QList<std::function<void()>> m_cellTaps;
    QList<qsizetype> m_firstCell; // per section
};

} // namespace velk::floor
