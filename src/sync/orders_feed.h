#pragma once

#include "core/json.h"
#include "core/table_floor_summary.h"
#include "sync/single_flight.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::inline sync {

class OfflineStore;

// The location's active orders and its table summary, as the service last
// gave them (or as the device kept them), refreshed by the sync, the live
// refresh and each replay that delivered something. A changed table row
// fetches that table's open tab into the list caches in the background.
//
// Reached as OfflineStore::feed(). changed() fires when the orders, the
// summary or their freshness change; the orders board, the tables and floor
// screens listen here.
class OrdersFeed : public QObject
{
    Q_OBJECT
public:
    explicit OrdersFeed(OfflineStore &store);

    const QList<Json> &activeOrders() const { return m_orders; }
    const std::optional<Json> &rawTables() const { return m_rawTables; }
    const TableFloorSummary &tableSummary() const { return m_tableSummary; }
    // The feed came from a refresh that reached the service (since start).
    bool ordersLoaded() const { return m_ordersFresh; }
    // A table summary is held, from the device or a refresh.
    bool tablesLoaded() const { return m_rawTables.has_value(); }
    // The last refresh of the table summary reached the service.
    bool tablesLive() const { return m_tablesFresh; }

    // Single-flight: a call while one runs shares it. Never fail.
    QCoro::Task<> refreshOrders();
    QCoro::Task<> refreshTables();
    // Both at once; completes when both have.
    QCoro::Task<> refreshAll();

    // Drops the orders with this id from the feed in memory.
    void removeOrder(const QString &id);

Q_SIGNALS:
    void changed();

private:
    friend class OfflineStore; // start and clear replace the feed

    void restore(QList<Json> orders, std::optional<Json> tables);
    void setTables(std::optional<Json> raw);
    enum class Half { Orders, Tables };
    QCoro::Task<bool> fetchOrders();
    QCoro::Task<bool> fetchTables();
    // Asks the service for one half of the feed and takes its answer; without
    // one, that half is no longer fresh. True when the service answered.
    QCoro::Task<bool> fetch(Half half);
    void takeOrders(const Json &answer);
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
    SingleFlight<bool> m_ordersFlight;
    SingleFlight<bool> m_tablesFlight;
    QHash<QString, QString> m_tabSignatures;
    quint64 m_tabSignaturesEpoch = 0;
};

} // namespace velk::inline sync
