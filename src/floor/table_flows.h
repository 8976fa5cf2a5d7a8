#pragma once

#include "core/menu/menu_floor.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "core/table_floor_summary.h"
#include "floor/tab_reader.h"
#include "floor/table_action.h"
#include "floor/table_seam.h"
#include "floor/tables_floor.h"
#include "platform/namespaces.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::sync {
class OfflineStore;
} // namespace velk::sync

namespace velk::floor {

// What a tap on a table leads to, over the screen's seam: a free table asks
// for its guests and opens the till; a reserved one seats the booking or
// opens without it; a busy one starts reading its tab and offers its
// actions. Every step after a wait stops quietly once the flows (the
// screen) are gone; requests already sent stand.
class TableFlows : public QObject
{
    Q_OBJECT
public:
    // The store gives the menu, the tabs' device copies, the outbox and the
    // table summary the flows refresh.
    TableFlows(OfflineStore &store, ServiceClient api, RosterUser user, TableSeam seam,
               QObject *parent = nullptr);

    // The rows and reservations shown; the screen hands every new reading.
    void setFloor(TablesFloor floor) { m_floor = std::move(floor); }
    const TablesFloor &floor() const { return m_floor; }
    const RosterUser &user() const { return m_user; }
    const ServiceClient &api() const { return m_api; }

    QCoro::Task<> tapTable(MenuTable table);
    // Whether the seam opens the till; without it a free table's tap and the
    // quick check lead nowhere.
    bool canOpenTill() const { return bool(m_seam.openTill); }
    // The busy table's sheet, as listed, without what the seam cannot open.
    QList<TableAction> actionsFor(const Json &row) const;
    // "name · amount currency".
    QString sheetTitle(const MenuTable &table, const Json &row) const;
    // Runs one action of the sheet.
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

    // ---- settling the tab (table_flows_settle.cpp) ----
    // Each pays by the service directly; it goes to the outbox instead when
    // the tab is the device's copy or the service gave no answer, and only
    // where the location allows it. A refusal is shown, never queued.

    // The whole bill through the payment dialog.
    QCoro::Task<> settle(MenuTable table);
    // Cash the waiter took without a receipt, after a question.
    QCoro::Task<> settleWaiterCash(MenuTable table);
    // Guest by guest until the table is closed or the list is left.
    QCoro::Task<> splitByGuest(MenuTable table);

    // The orders a payment is meant to cover: the ids of those the service
    // holds and the client ids of those only an outbox knows, in tab order.
    struct Rounds
    {
        QStringList orderIds;
        QStringList clientUuids;
    };
    static Rounds rounds(const TableTab &tab);
    // A close of the tab into the outbox; false when it could not be stored.
    bool queueClose(const MenuTable &table, const TableTab &tab, const QString &clientUuid,
                    const Json &payments, qint64 total, qint64 tip = 0, qint64 serviceCharge = 0) const;

    // ---- the guest bill and courses (table_flows_course.cpp) ----

    // The guest bill from whatever tab is at hand, the device's copy too: a
    // pre-check recorded in the outbox for every stored order, then the slip
    // on screen with its print button.
    QCoro::Task<> preCheck(MenuTable table);
    // The tab's held course to the kitchen, order by order, directly; into
    // the outbox for the device's copy or, where the location allows it,
    // from the first order the service gave no answer for. Then its tickets.
    QCoro::Task<> fireNextCourse(MenuTable table);
    // The kitchen tickets of `course` for the given orders' items of it not
    // fired yet (as read before firing); nothing without kitchen stations.
    QCoro::Task<> printCourse(MenuTable table, QList<TableTab::Order> orders, int course);
    // The tab's orders, in order, holding an item of `course` not fired yet.
    static QList<TableTab::Order> ordersToFire(const TableTab &tab, int course);

    // ---- changing the tab (table_flows_change.cpp) ----
    // Sent directly; into the outbox only when a tab is the device's copy or
    // the service gave no answer, and only where the location allows offline
    // operations. A direct request carries the client id of the entry that
    // would stand in for it, so a request whose answer was lost and its
    // replayed entry are taken once.

    // Another busy table's orders join this table's last order, one by one.
    QCoro::Task<> mergeTable(MenuTable table);
    // One item to another table, free or busy.
    QCoro::Task<> moveItem(MenuTable table);
    // The move chooser's chip: the quantity ("2", "0.5"), " x " and the name.
    static QString moveLabel(const TableTab::Item &item, const QString &receiptLanguage);

    // The location lets a close wait in the outbox.
    bool canQueueClose() const;
    void toast(const QString &text, bool error = false) const;
    // The store's refresh of the table summary.
    QCoro::Task<> refresh() const;

private:
    QCoro::Task<> tillAndRefresh(TillOpening opening);
    enum class Sent { nothing, paid, queued };
    // Sends the close with the tab's expectations; on no answer queues it
    // where allowed, after a toast when neither happened.
    QCoro::Task<Sent> sendClose(MenuTable table, TableTab tab, QString clientUuid, PaymentResult paid,
                                qint64 due, bool busy);
    // A guest's payment into the outbox, then the device's tab read again:
    // true when no guest is left to pay (or the flows are gone).
    QCoro::Task<bool> queueGuest(MenuTable table, TableTab tab, QString clientUuid, Json payments, int guest,
                                 qint64 remaining);
    // The sources from `first` on into the outbox, in order, each under its key.
    bool queueMerges(const MenuTable &table, const MenuTable &source, const TableTab &from,
                     const QString &targetRef, const QStringList &keys, qsizetype first) const;

    OfflineStore &m_store;
    ServiceClient m_api;
    RosterUser m_user;
    TableSeam m_seam;
    TablesFloor m_floor;
    TabReader m_tabs;
};

} // namespace velk::floor
