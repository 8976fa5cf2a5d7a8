#pragma once

#include "core/json.h"
#include "core/menu/menu_floor.h"
#include "core/table_floor_summary.h"
#include "floor/table_picker_view.h"
#include "kit/screen_namespaces.h"
#include "till/table_pick.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QGridLayout;
class QScrollArea;
class QVBoxLayout;

namespace velk::kit {
class BarButton;
class OfficeFooterBar;
} // namespace velk::kit

namespace velk::floor {

class FloorPlanView;
class HallChip;
class TableButton;

// The order's table, chosen on the floor: halls in a rail, the plan of the
// current hall with its busy tables, and buttons for the tables that have no
// place on it. Pushed as a page; closes with a TablePick (an empty one for
// "no table"), or with nothing on Back. Busy marks follow the offline store
// while it is open.
class TablePickerScreen : public QWidget
{
    Q_OBJECT
public:
    TablePickerScreen(QString userId, std::optional<MenuTable> table, QWidget *parent = nullptr);

    const TablePickerView &view() const { return m_view; }
    QList<HallChip *> hallChips() const { return m_chips; }
    QList<TableButton *> tableButtons() const { return m_buttons; }
    FloorPlanView *plan() const { return m_plan; }
    kit::BarButton *noTableButton() const { return m_noTable; }
    kit::OfficeFooterBar *footer() const { return m_footer; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void readFloor();
    void rebuild();
    // Below a plan the button block is as tall as its rows, up to half the
    // side (then it scrolls); alone it fills the side.
    void fitButtonBlock();
    void pick(std::optional<MenuTable> table);

    QString m_userId;
    std::optional<MenuTable> m_table;
    std::optional<QString> m_selectedHall;
    QHash<QString, Json> m_rows;
    QHash<QString, TableReservation> m_reservations;
    TablePickerView m_view;

    QWidget *m_rail = nullptr;
    QVBoxLayout *m_railColumn = nullptr;
    QList<HallChip *> m_chips;
    FloorPlanView *m_plan = nullptr;
    QScrollArea *m_buttonScroll = nullptr;
    QWidget *m_buttonBox = nullptr;
    QList<TableButton *> m_buttons;
    kit::BarButton *m_noTable = nullptr;
    kit::OfficeFooterBar *m_footer = nullptr;
};

} // namespace velk::floor
