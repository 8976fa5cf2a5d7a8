#pragma once

#include "core/menu_floor.h"
#include "core/roster_user.h"
#include "core/service_client.h"
#include "core/table_floor_summary.h"
#include "floor/tab_reader.h"
#include "floor/table_action.h"
#include "floor/table_seam.h"
#include "floor/tables_floor.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::inline floor {

// What a tap on a table leads to, over the screen's seam: a free table asks
// for its guests and opens the till; a reserved one seats the booking or
// opens without it; a busy one starts reading its tab and offers its
// actions. Every step after a wait stops quietly once the flows (the
// screen) are gone; requests already sent stand.
class TableFlows : public QObject
{
    Q_OBJECT
public:
    TableFlows(ServiceClient api, RosterUser user, TableSeam seam, QObject *parent = nullptr);

    // The rows and reservations shown; the screen hands every new reading.
    void setFloor(TablesFloor floor) { m_floor = std::move(floor); }
    const TablesFloor &floor() const { return m_floor; }
    const RosterUser &user() const { return m_user; }
    const ServiceClient &api() const { return m_api; }

    QCoro::Task<> tapTable(MenuTable table);
    // The busy table's sheet, as listed.
    QList<TableAction> actionsFor(const Json &row) const;
    // "name · amount currency".
    QString sheetTitle(const MenuTable &table, const Json &row) const;
    // Runs one action of the sheet. The paying, moving and course actions
    // belong to their own flows and do nothing here yet.
    QCoro::Task<> runAction(TableAction action, MenuTable table);

    void prefetchTab(const QString &tableId) { m_tabs.prefetch(tableId); }
    bool prefetchLanded(const QString &tableId) const { return m_tabs.prefetchLanded(tableId); }
    // The tab, or none after a toast has said why (when still shown).
    QCoro::Task<std::optional<TableTab>> tab(MenuTable table, bool allowOffline);

    QCoro::Task<std::optional<int>> pickGuests(MenuTable table);
    QCoro::Task<> seatOrWalkIn(MenuTable table, TableReservation reservation);
    // Pushes the till and refreshes the tables once it is closed.
    QCoro::Task<> openTill(MenuTable table, std::optional<int> guests = std::nullopt,
                           std::optional<TableReservation> reservation = std::nullopt);
    // The quick check: the till without a table.
    QCoro::Task<> openQuickCheck();

    // The location lets a close wait in the outbox.
    bool canQueueClose() const;
    void toast(const QString &text, bool error = false) const;
    // The store's refresh of the table summary.
    static QCoro::Task<> refresh();

private:
    QCoro::Task<> tillAndRefresh(TillOpening opening);

    ServiceClient m_api;
    RosterUser m_user;
    TableSeam m_seam;
    TablesFloor m_floor;
    TabReader m_tabs;
};

} // namespace velk::inline floor
