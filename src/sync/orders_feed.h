#pragma once

#include "core/json.h"
#include "core/table_floor_summary.h"
#include "platform/namespaces.h"
#include "sync/single_flight.h"
#include "sync/table_overlay.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::sync {

class OfflineStore;

// The location's active orders and its table summary, as the service last
// gave them (or as the device kept them), refreshed by the sync, the live
// refresh and each replay that delivered something. A changed table row
// fetches that table's open tab into the list caches in the background.
//
// Screens read the views: activeOrders() and tables() show the feed and the
// summary with every pending outbox entry laid over them, and the tab reads
// do the same for one table. activeOrders() also keeps a delivered status or
// cancellation laid over until the feed is read again after its delivery, so
// an order handed out does not come back from a read the service answered
// before it took the hand-out. The stored feed (storedOrders(),
// tableSummary()) is what the refresh and the device keep.
//
// Reached as OfflineStore::feed(). changed() fires when the orders, the
// summary or their freshness change; the orders board, the tables and floor
// screens listen here, and to the outbox for the pending entries.
class OrdersFeed : public QObject
{
    Q_OBJECT
public:
    explicit OrdersFeed(OfflineStore &store);

    // Fills a table's tab from the location's main till; none when there is
    // no main till or it does not answer. Set by the LAN hub.
    using MainTillTab = std::function<QCoro::Task<std::optional<Json>>(QString tableId)>;

    // ---- the views (pending entries laid over) ----
    // Computed from the state at the moment of the call and kept until the
    // feed, the outbox, the list caches, the menu or the main till's queued
    // ids change. Never fail; a reference stays good until the next change.

    const QList<Json> &activeOrders() const;
    // The stored summary itself when no pending entry changes a table.
    const TableFloorSummary &tables() const;
    // Orders from other channels waiting to be accepted (stored feed).
    int newOrders() const;
    // The outbox entries the views apply, oldest first.
    QList<Json> overlayEntries() const;

    // ---- tabs ----

    // The table's last known tab, or none.
    std::optional<Json> cachedTab(const QString &tableId) const;
    // Keeps the tab in the cache as "tab.<tableId>" in the background (a
    // fetch of the same list under way wins).
    void rememberTab(const QString &tableId, Json tab);
    // The tab (the given base, else the cached one) with the pending entries
    // for the table laid over, marked `offline`; none when no tab is known
    // and nothing waits for the table, or nothing is left open.
    std::optional<Json> offlineTab(const QString &tableId,
                                   const std::optional<Json> &base = std::nullopt) const;
    // The tab without the service: the main till's with this till's own
    // pending entries laid over, else offlineTab().
    QCoro::Task<std::optional<Json>> offlineTabAsync(QString tableId);
    void setMainTillTab(MainTillTab fetch) { m_mainTillTab = std::move(fetch); }

    // ---- the stored feed ----

    const QList<Json> &storedOrders() const { return m_orders; }
    const std::optional<Json> &rawTables() const { return m_rawTables; }
    const TableFloorSummary &tableSummary() const { return m_tableSummary; }
    // The feed came from a refresh that reached the service (since start).
    bool ordersLoaded() const { return m_ordersFresh; }
    // A table summary is held, from the device or a refresh.
    bool tablesLoaded() const { return m_rawTables.has_value(); }
    // The last refresh of the table summary reached the service.
    bool tablesLive() const { return m_tablesFresh; }
    // How many reads the service has answered since start: a refresh that
    // moved it reached the service.
    quint64 serviceAnswers() const { return m_serviceAnswers; }

    // Single-flight: a call while one runs shares it. Never fail.
    QCoro::Task<> refreshOrders();
    QCoro::Task<> refreshTables();
    // Both at once; completes when both have.
    QCoro::Task<> refreshAll();

    // Drops the orders with this id from the feed in memory.
    void removeOrder(const QString &id);
    // Counts the times the stored orders were replaced (a read that landed,
    // the main till's state, the device's copy at start).
    quint64 ordersReplaced() const { return m_ordersReplaced; }
    // Puts a removed order back at its place, unless the stored orders were
    // replaced since `replaced` (they say where it is now) or hold it again.
    void putBackOrder(qsizetype at, Json order, quint64 replaced);

    // The outbox delivered the entry. A read of the feed asked before now may
    // have been answered before the service took it: a refresh does not share
    // such a read but asks again once it lands, and until a read asked after
    // now lands, an entry that applies again (a status, a cancellation) stays
    // laid over the stored orders, so what it changed does not come back.
    void entryDelivered(const Json &entry);

    // The main till's state as this till's feed (LanExchange): the tables
    // and orders given (none keeps the held ones), its queued ids in place of
    // the held ones; both halves count as fresh and as from the hub. Not
    // written to the device.
    void takeHubState(std::optional<Json> rawTables, TableFloorSummary summary,
                      std::optional<QList<Json>> orders, QSet<QString> queued);

Q_SIGNALS:
    void changed();

private:
    friend class OfflineStore; // start and clear replace the feed

    void restore(QList<Json> orders, std::optional<Json> tables);
    // Connects what the views are made of; called once the store is whole.
    void followViewInputs();
    void dropViews()
    {
        ++m_viewInputs;
        ++m_ordersBase;
        ++m_tablesBase;
    }
    // A list cache or the menu changed: only the tables read them (tabs,
    // waiter and product names).
    void dropTablesView()
    {
        ++m_viewInputs;
        ++m_tablesBase;
    }
    // The outbox changed: each view looks again at the entries it applies.
    void outboxChanged() { ++m_viewInputs; }
    void addHubQueued(const QStringList &ids);
    TableOverlayLookups lookups() const;
    void setTables(std::optional<Json> raw);
    enum class Half { Orders, Tables };
    QCoro::Task<bool> fetchOrders();
    QCoro::Task<bool> fetchTables();
    // Runs the half's fetch as a single flight, waiting out first a flight
    // whose read was asked before the latest delivery.
    QCoro::Task<> refresh(Half half);
    // Asks the service for one half of the feed and takes its answer; without
    // one, that half is no longer fresh. True when the service answered.
    QCoro::Task<bool> fetch(Half half);
    // `asked` numbers the read the answer is for.
    void takeOrders(const Json &answer, quint64 asked);
    // The delivered entries still laid over the stored orders, then the
    // outbox's: what the orders view applies.
    QList<Json> ordersViewEntries() const;
    // Throws, changing nothing, when the summary does not read.
    void takeTables(Json answer);
    // Background fetches of the tabs whose table row changed.
    void prefetchTabs();

    OfflineStore &m_store;
    QList<Json> m_orders;
    QSet<QString> m_hubQueued;
    bool m_fromHub = false;
    std::optional<Json> m_rawTables;
    TableFloorSummary m_tableSummary;
    bool m_tablesFresh = false;
    bool m_ordersFresh = false;
    quint64 m_ordersReplaced = 0;
    quint64 m_serviceAnswers = 0;
    SingleFlight<bool> m_ordersFlight;
    SingleFlight<bool> m_tablesFlight;
    // Per half: the reads asked so far, and the last read asked before the
    // latest delivery (a read numbered up to it may not show that delivery).
    std::array<quint64, 2> m_asked{};
    std::array<quint64, 2> m_askedBeforeDelivery{};
    // Delivered entries that apply again, each with the last orders read
    // asked before its delivery, oldest first; dropped when a later read
    // lands.
    QList<std::pair<quint64, Json>> m_settling;
    QHash<QString, QString> m_tabSignatures;
    quint64 m_tabSignaturesEpoch = 0;
    MainTillTab m_mainTillTab;

    // The views, kept for the inputs they were made of: everything
    // (m_viewInputs), everything but the outbox (each view's own base), and
    // the outbox entries each view applies. Most entries show in one view only
    // (a sale or a cash entry in neither): a change of the others leaves a
    // view as it was, and it is not made again.
    quint64 m_viewInputs = 1;
    quint64 m_ordersBase = 1;
    quint64 m_tablesBase = 1;
    mutable quint64 m_ordersViewOf = 0;
    mutable quint64 m_ordersBaseOf = 0;
    mutable QList<Json> m_ordersViewEntries;
    mutable QList<Json> m_ordersView;
    mutable quint64 m_tablesViewOf = 0;
    mutable quint64 m_tablesBaseOf = 0;
    mutable QList<Json> m_tablesViewEntries;
    mutable std::optional<TableFloorSummary> m_tablesView;
    mutable std::shared_ptr<const Menu> m_namesOf;
    mutable QHash<QString, Json> m_productNames;
};

} // namespace velk::sync
