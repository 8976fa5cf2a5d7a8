#include "sync/orders_feed.h"

#include "core/order_requests.h"
#include "core/table_requests.h"
#include "sync/json_lists.h"
#include "sync/offline_store.h"

#include <QPointer>

namespace velk::inline sync {

namespace {

// A table row's member as the tab signature writes it; a missing one is null.
QString signaturePart(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it == row.end() ? QStringLiteral("null") : json::toText(*it);
}

// The table's open tab as a one-element list, the shape of the list cache.
QCoro::Task<Json> tabAsList(ServiceClient client, QString tableId)
{
    Json tab = co_await TableRequests(client).tableTab(tableId);
    co_return Json::array({std::move(tab)});
}

} // namespace

OrdersFeed::OrdersFeed(OfflineStore &store)
    : m_store(store)
{}

void OrdersFeed::restore(QList<Json> orders, std::optional<Json> tables)
{
    m_orders = std::move(orders);
    m_hubQueued.clear();
    m_fromHub = false;
    m_ordersFresh = false;
    m_tablesFresh = false;
    setTables(std::move(tables));
    // Work under way belongs to the state just left: it drops its answer,
    // and nobody waits for it in place of their own.
    m_ordersFlight.abandon();
    m_tablesFlight.abandon();
}

void OrdersFeed::setTables(std::optional<Json> raw)
{
    m_tableSummary = TableFloorSummary();
    if (raw) {
        try {
            m_tableSummary = TableFloorSummary::fromJson(*raw);
        } catch (const std::exception &) {
            raw.reset(); // a summary we cannot read is no summary
        }
    }
    m_rawTables = std::move(raw);
}

void OrdersFeed::removeOrder(const QString &id)
{
    const std::string wanted = id.toStdString();
    const auto removed = m_orders.removeIf([&](const Json &order) {
        const auto it = order.find("id");
        return it != order.end() && it->is_string() && it->get_ref<const std::string &>() == wanted;
    });
    if (removed > 0)
        Q_EMIT changed();
}

// (No lambda or other temporary with a destructor inside a co_await
// expression: GCC 12 may destroy such a temporary twice.)

QCoro::Task<> OrdersFeed::refreshOrders()
{
    auto landed = m_ordersFlight.run([this] { return fetchOrders(); });
    co_await std::move(landed);
}

QCoro::Task<> OrdersFeed::refreshTables()
{
    auto landed = m_tablesFlight.run([this] { return fetchTables(); });
    co_await std::move(landed);
}

QCoro::Task<> OrdersFeed::refreshAll()
{
    auto orders = refreshOrders();
    auto tables = refreshTables();
    co_await std::move(orders);
    co_await std::move(tables);
}

QCoro::Task<bool> OrdersFeed::fetchOrders()
{
    return fetch(Half::Orders);
}

QCoro::Task<bool> OrdersFeed::fetchTables()
{
    return fetch(Half::Tables);
}

QCoro::Task<bool> OrdersFeed::fetch(Half half)
{
    if (!m_store.locationId())
        co_return false;
    QPointer<OrdersFeed> self(this);
    const quint64 epoch = m_store.epoch();
    bool answered = false;
    try {
        const ServiceClient client(*m_store.locationId());
        auto asking = half == Half::Orders ? OrderRequests(client).ordersFeed()
                                           : TableRequests(client).tablesSummaryRaw();
        Json answer = co_await std::move(asking);
        if (!self || m_store.epoch() != epoch)
            co_return false;
        if (half == Half::Orders)
            takeOrders(answer);
        else
            takeTables(std::move(answer));
        answered = true;
    } catch (const std::exception &) {
    }
    if (answered)
        co_return true;
    if (!self || m_store.epoch() != epoch)
        co_return false;
    // (For the orders, the main till's state is asked for here once the store
    // has a LAN hub.)
    bool &fresh = half == Half::Orders ? m_ordersFresh : m_tablesFresh;
    if (fresh) {
        fresh = false;
        Q_EMIT changed();
    }
    co_return false;
}

void OrdersFeed::takeOrders(const Json &answer)
{
    QList<Json> orders = jsonlist::objects(answer);
    const bool differs = m_fromHub || !m_ordersFresh ||
                         json::dump(jsonlist::toArray(orders)) != json::dump(jsonlist::toArray(m_orders));
    m_ordersFresh = true;
    m_fromHub = false;
    m_hubQueued.clear();
    m_orders = std::move(orders);
    if (differs) {
        if (const auto st = m_store.storage())
            st->writeOrders(m_orders);
        Q_EMIT changed();
    }
}

void OrdersFeed::takeTables(Json answer)
{
    const bool differs =
        m_fromHub || !m_tablesFresh || !m_rawTables || json::dump(answer) != json::dump(*m_rawTables);
    TableFloorSummary summary;
    if (differs)
        summary = TableFloorSummary::fromJson(answer); // throws before anything changes
    m_tablesFresh = true;
    m_fromHub = false;
    m_hubQueued.clear();
    if (differs) {
        m_tableSummary = std::move(summary);
        m_rawTables = std::move(answer);
        if (const auto st = m_store.storage())
            st->writeTables(*m_rawTables);
        Q_EMIT changed();
        prefetchTabs();
    }
}

void OrdersFeed::prefetchTabs()
{
    if (!m_store.locationId() || m_fromHub)
        return;
    if (m_tabSignaturesEpoch != m_store.epoch()) { // signatures of a location left behind
        m_tabSignatures.clear();
        m_tabSignaturesEpoch = m_store.epoch();
    }
    const QList<Json> rows = m_tableSummary.tables; // a fetch may change the summary
    for (const Json &row : rows) {
        if (!row.is_object())
            continue;
        const auto idIt = row.find("tableId");
        if (idIt == row.end() || idIt->is_null())
            continue;
        const QString tableId = json::toText(*idIt);
        if (tableId.isEmpty())
            continue;
        // Remembered before the fetch: a failed fetch is tried again only
        // when the table changes again.
        const QString signature = signaturePart(row, "total") + u'|' + signaturePart(row, "orderCount");
        const auto known = m_tabSignatures.constFind(tableId);
        if (known != m_tabSignatures.cend() && *known == signature)
            continue;
        m_tabSignatures.insert(tableId, signature);

        const QString name = QStringLiteral("tab.") + tableId;
        if (m_store.lists().isRefreshing(name))
            continue;
        ListCaches::Fetch fetch = [tableId](ServiceClient client) {
            return tabAsList(std::move(client), tableId);
        };
        m_store.lists().refresh(name, std::move(fetch)); // in the background; nobody waits
    }
}

} // namespace velk::inline sync
