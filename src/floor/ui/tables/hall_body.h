#pragma once

#include "core/menu/menu_floor.h"
#include "core/table_floor_summary.h"
#include "floor/tables_floor.h"
#include "kit/screen_namespaces.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace velk::floor {

class FloorPlanView;
class PlanChip;
class TableTile;

// One hall in plan mode: its plan with a strip of the tables not placed on
// it, or tiles when nobody has drawn it, or the empty text when only decor
// names it. Updated in place.
class HallBody : public QWidget
{
    Q_OBJECT
public:
    struct Data
    {
        QString hall;
        QStringList halls;
        QList<MenuTable> tables; // every table of the menu
        QList<FloorObject> objects;
        const TablesFloor *floor = nullptr;
        bool live = false;
        QString userId;
        QString currency;
        bool dimOthers = false;
        QDateTime now;
    };

    explicit HallBody(std::function<void(const MenuTable &)> onTap, QWidget *parent = nullptr);

    void setData(const Data &data);

    FloorPlanView *plan() const { return m_plan; }
    QWidget *strip() const { return m_strip; }
    QList<PlanChip *> chips() const { return m_chips.mid(0, m_chipTables.size()); }
    QList<TableTile *> tiles() const { return m_tiles.mid(0, m_tileTables.size()); }
    QLabel *emptyText() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTiles();

    std::function<void(const MenuTable &)> m_onTap;
    QWidget *m_planBox = nullptr;
    FloorPlanView *m_plan = nullptr;
    QWidget *m_strip = nullptr;
    QHBoxLayout *m_stripRow = nullptr;
    QList<PlanChip *> m_chips;
    QList<MenuTable> m_chipTables;
    QScrollArea *m_tileScroll = nullptr;
    QWidget *m_tileContent = nullptr;
    QList<TableTile *> m_tiles;
    QList<MenuTable> m_tileTables;
    QLabel *m_empty = nullptr;
};

} // namespace velk::floor
