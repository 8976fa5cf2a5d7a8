#include "sync/orders_feed.h"

#include "core/menu/menu.h"
#include "core/service/order_requests.h"
#include "core/service/table_requests.h"
#include "sync/feed_overlay.h"
#include "sync/json_lists.h"
#include "sync/lan_hub.h"
#include "sync/lenient_json.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "sync/store_storage.h"

#include <algorithm>

#include <QPointer>

namespace velk::sync {

namespace {

// A table row's member as the tab signature writes it; a missing one is null.
QString signaturePart(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it == row.end() ? QStringLiteral("null") : json::toText(*it);
}

// How the entries a view applies differ from those it was made from.
struct EntriesChange
{
    bool any = false;
    // Only entries after those it was made from: from `from` on.
    bool onlyAdded = false;
    qsizetype from = 0;
};

// Makes `kept` (copies of the entries a view was made from) equal to the
// entries it applies now and tells how they differed. Entries come and go at
// the ends of the outbox: what both hold at their starts and their ends is
// kept as it is, and only the entries between them are copied.
EntriesChange followEntries(QList<Json> &kept, const QList<const Json *> &now)
{
    const qsizetype n = now.size();
    const qsizetype m = kept.size();
    qsizetype head = 0;
    while (head < n && head < m && *now[head] == kept[head])
        ++head;
    if (head == n && head == m)
        return {};
    qsizetype tail = 0;
    while (tail < n - head && tail < m - head && *now[n - 1 - tail] == kept[m - 1 - tail])
        ++tail;
    QList<Json> next;
    next.reserve(n);
    for (qsizetype i = 0; i < head; ++i)
        next.append(std::move(kept[i]));
    for (qsizetype i = head; i < n - tail; ++i)
        next.append(*now[i]);
    for (qsizetype i = m - tail; i < m; ++i)
        next.append(std::move(kept[i]));
    kept = std::move(next);
    return {.any = true, .onlyAdded = head == m, .from = m};
}

// Delivered entries kept laid over the stored orders at most: they go when a
// read lands, so only a long run of reads without an answer gathers them.
constexpr qsizetype kSettlingKept = 500;

QString tabList(const QString &tableId)
{
    return QStringLiteral("tab.") + tableId;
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
    ++m_ordersReplaced;
    m_hubQueued.clear();
    m_fromHub = false;
    dropViews();
    m_ordersFresh = false;
    m_tablesFresh = false;
    m_settling.clear();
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
    if (removed > 0) {
        dropViews();
        Q_EMIT changed();
    }
}

void OrdersFeed::putBackOrder(qsizetype at, Json order, quint64 replaced)
{
    if (replaced != m_ordersReplaced || !order.is_object())
        return;
    const auto id = order.find("id");
    if (id == order.end() || !id->is_string())
        return;
    const bool held = std::any_of(m_orders.cbegin(), m_orders.cend(), [&](const Json &other) {
        const auto it = other.find("id");
        return it != other.end() && *it == *id;
    });
    if (held)
        return;
    m_orders.insert(std::clamp<qsizetype>(at, 0, m_orders.size()), std::move(order));
    dropViews();
    Q_EMIT changed();
}

void OrdersFeed::entryDelivered(const Json &entry)
{
    m_askedBeforeDelivery = m_asked;
    if (!appliesAgain(entry))
        return;
    m_settling.append(std::pair<quint64, Json>(m_asked[size_t(Half::Orders)], entry));
    if (m_settling.size() > kSettlingKept)
        m_settling.remove(0, m_settling.size() - kSettlingKept);
    // Left the outbox's head for the end of the settling entries: the orders
    // view applies the same entries in the same order.
    outboxChanged();
}

// ---- the views ----------------------------------------------------------------

void OrdersFeed::followViewInputs()
{
    connect(this, &OrdersFeed::changed, this, &OrdersFeed::dropViews);
    connect(&m_store.outbox(), &Outbox::changed, this, &OrdersFeed::outboxChanged);
    connect(&m_store.lists(), &ListCaches::changed, this, &OrdersFeed::dropTablesView);
    connect(&m_store, &OfflineStore::changed, this, &OrdersFeed::dropTablesView);
}

QList<Json> OrdersFeed::overlayEntries() const
{
    return sync::overlayEntries(m_store.outbox().entries(), m_hubQueued);
}

QList<Json> OrdersFeed::ordersViewEntries() const
{
    if (m_settling.isEmpty())
        return overlayEntries();
    QList<Json> entries;
    for (const auto &[asked, entry] : m_settling)
        entries.append(entry);
    entries.append(overlayEntries());
    return entries;
}

const QList<Json> &OrdersFeed::activeOrders() const
{
    if (m_ordersViewOf != m_viewInputs) {
        const QList<Json> entries = ordersViewEntries();
        const QList<const Json *> applying = feedEntries(entries);
        const EntriesChange change = followEntries(m_ordersViewEntries, applying);
        if (m_ordersBaseOf != m_ordersBase) {
            m_ordersView = overlayFeed(m_orders, entries, std::move(m_ordersView));
            m_ordersBaseOf = m_ordersBase;
        } else if (change.onlyAdded && std::none_of(applying.begin() + change.from, applying.end(),
                                                    [](const Json *entry) { return reopensOrder(*entry); })) {
            // the view as it was, and what came since
            m_ordersView = applyToFeed(std::move(m_ordersView), applying.mid(change.from));
        } else if (change.any) {
            m_ordersView = overlayFeed(m_orders, entries, std::move(m_ordersView));
        }
        m_ordersViewOf = m_viewInputs;
    }
    return m_ordersView;
}

int OrdersFeed::newOrders() const
{
    return countNewOrders(m_orders);
}

TableOverlayLookups OrdersFeed::lookups() const
{
    const std::shared_ptr<const Menu> menu = m_store.menu();
    if (menu != m_namesOf) {
        m_productNames.clear();
        if (menu)
            for (const MenuProduct &product : menu->products) {
                Json name = Json::object();
                for (const NameMap::Entry &entry : product.name.entries())
                    name[json::toStd(entry.language)] =
                        entry.isNull ? Json(nullptr) : Json(json::toStd(entry.text));
                m_productNames.insert(product.id, std::move(name));
            }
        m_namesOf = menu;
    }
    TableOverlayLookups lookups;
    lookups.productName = [this](const QString &productId) {
        const auto it = m_productNames.constFind(productId);
        return it != m_productNames.cend() ? *it : Json{{"ru", "?"}};
    };
    lookups.cachedTab = [this](const QString &tableId) { // the cache's own list, not a copy
        return KnownTab::firstOf(m_store.lists().cached(tabList(tableId)).value_or(QList<Json>()));
    };
    lookups.waiterName = [this](const QString &staffId) -> std::optional<QString> {
        const std::string id = json::toStd(staffId);
        for (const Json &member : m_store.lists().held(QStringLiteral("roster")).value_or(QList<Json>()))
            if (lenient::textIs(member, "id", id))
                return lenient::text(member, "name");
        return std::nullopt;
    };
    return lookups;
}

const TableFloorSummary &OrdersFeed::tables() const
{
    if (m_tablesViewOf != m_viewInputs) {
        const QList<Json> entries = overlayEntries();
        const QList<const Json *> applying = tableEntries(entries);
        if (followEntries(m_tablesViewEntries, applying).any || m_tablesBaseOf != m_tablesBase) {
            m_tablesView = overlayTables(m_tableSummary, entries, lookups(), std::move(m_tablesView));
            m_tablesBaseOf = m_tablesBase;
        }
        m_tablesViewOf = m_viewInputs;
    }
    return m_tablesView ? *m_tablesView : m_tableSummary;
}

// ---- tabs ---------------------------------------------------------------------

std::optional<Json> OrdersFeed::cachedTab(const QString &tableId) const
{
    const auto list = m_store.lists().cached(tabList(tableId));
    if (!list || list->isEmpty())
        return std::nullopt;
    return list->first();
}

void OrdersFeed::rememberTab(const QString &tableId, Json tab)
{
    ListCaches::Fetch fetch = [tab = std::move(tab)](ServiceClient) -> QCoro::Task<Json> {
        co_return Json::array({tab});
    };
    m_store.lists().refresh(tabList(tableId), std::move(fetch)); // nobody waits
}

std::optional<Json> OrdersFeed::offlineTab(const QString &tableId, const std::optional<Json> &base) const
{
    const TableOverlayLookups names = lookups();
    std::optional<Json> tab =
        overlayTab(tableId, base ? base : cachedTab(tableId), overlayEntries(), names.productName);
    if (!tab)
        return std::nullopt;
    if (tab->is_object())
        (*tab)["offline"] = true;
    return tab;
}

void OrdersFeed::addHubQueued(const QStringList &ids)
{
    for (const QString &id : ids)
        m_hubQueued.insert(id);
    dropViews();
}

void OrdersFeed::takeHubState(std::optional<Json> rawTables, TableFloorSummary summary,
                              std::optional<QList<Json>> orders, QSet<QString> queued)
{
    if (rawTables) {
        m_rawTables = std::move(rawTables);
        m_tableSummary = std::move(summary);
    }
    if (orders)
        m_orders = std::move(*orders);
    ++m_ordersReplaced;
    m_hubQueued = std::move(queued);
    m_fromHub = true;
    m_tablesFresh = true;
    m_ordersFresh = true;
    dropViews();
    Q_EMIT changed();
}

QCoro::Task<std::optional<Json>> OrdersFeed::offlineTabAsync(QString tableId)
{
    std::optional<Json> received;
    if (m_mainTillTab) {
        QPointer<OrdersFeed> self(this);
        const quint64 epoch = m_store.epoch();
        try {
            auto asking = m_mainTillTab(tableId);
            received = co_await std::move(asking);
        } catch (const std::exception &) {
            received.reset(); // any failure counts as no main till
        }
        if (!self)
            co_return std::nullopt;
        if (m_store.epoch() != epoch)
            received.reset();
    }
    if (!received || !received->is_object())
        co_return offlineTab(tableId);

    Json tab = std::move(*received);
    QStringList queued;
    if (const auto it = tab.find("pendingClientUuids"); it != tab.end()) {
        if (it->is_array())
            for (const Json &id : *it)
                if (!id.is_null())
                    queued.append(json::toText(id));
        tab.erase(it);
    }
    addHubQueued(queued);
    const QString name = tabList(tableId);
    std::optional<Json> base;
    if (lenient::list(tab, "orders").empty()) {
        m_store.lists().forget(name);
        base = Json{{"orders", Json::array()}};
    } else {
        rememberTab(tableId, tab);
        m_store.lists().patch(name, [&tab](QList<Json>) { return QList<Json>{tab}; });
        base = std::move(tab);
    }
    co_return offlineTab(tableId, base);
}

// (No lambda or other temporary with a destructor inside a co_await
// expression: GCC 12 may destroy such a temporary twice.)

QCoro::Task<> OrdersFeed::refreshOrders()
{
    return refresh(Half::Orders);
}

QCoro::Task<> OrdersFeed::refreshTables()
{
    return refresh(Half::Tables);
}

QCoro::Task<> OrdersFeed::refresh(Half half)
{
    SingleFlight<bool> &flight = half == Half::Orders ? m_ordersFlight : m_tablesFlight;
    const size_t at = size_t(half);
    // The running read was asked before a delivery and may not show it.
    if (flight.isRunning() && m_asked[at] <= m_askedBeforeDelivery[at]) {
        QPointer<OrdersFeed> self(this);
        auto older = flight.join();
        co_await std::move(older);
        if (!self)
            co_return;
    }
    auto landed = half == Half::Orders ? flight.run([this] { return fetchOrders(); })
                                       : flight.run([this] { return fetchTables(); });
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
    const quint64 asked = ++m_asked[size_t(half)];
    try {
        const ServiceClient client(*m_store.locationId());
        auto asking = half == Half::Orders ? OrderRequests(client).ordersFeed()
                                           : TableRequests(client).tablesSummaryRaw();
        Json answer = co_await std::move(asking);
        if (!self || m_store.epoch() != epoch)
            co_return false;
        if (half == Half::Orders)
            takeOrders(answer, asked);
        else
            takeTables(std::move(answer));
        answered = true;
    } catch (const std::exception &) {
    }
    if (answered) {
        ++m_serviceAnswers;
        co_return true;
    }
    if (!self || m_store.epoch() != epoch)
        co_return false;
    // Without the service, the main till's state stands in for it.
    if (LanHub *hub = m_store.lanHub()) {
        auto lan = hub->pullState();
        const bool fromMainTill = co_await std::move(lan);
        if (!self || m_store.epoch() != epoch || fromMainTill)
            co_return false;
    }
    bool &fresh = half == Half::Orders ? m_ordersFresh : m_tablesFresh;
    if (fresh) {
        fresh = false;
        Q_EMIT changed();
    }
    co_return false;
}

void OrdersFeed::takeOrders(const Json &answer, quint64 asked)
{
    // The entries delivered before this read was asked are in its answer.
    m_settling.removeIf([asked](const std::pair<quint64, Json> &kept) { return kept.first < asked; });
    QList<Json> orders = jsonlist::objects(answer);
    const bool differs = m_fromHub || !m_ordersFresh ||
                         json::dump(jsonlist::toArray(orders)) != json::dump(jsonlist::toArray(m_orders));
    m_ordersFresh = true;
    m_fromHub = false;
    m_hubQueued.clear();
    dropViews();
    m_orders = std::move(orders);
    ++m_ordersReplaced;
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
    dropViews();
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
    QList<std::pair<QString, ListCaches::Fetch>> fetches;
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

        ListCaches::Fetch fetch = [tableId](ServiceClient client) {
            return tabAsList(std::move(client), tableId);
        };
        fetches.append({QStringLiteral("tab.") + tableId, std::move(fetch)});
    }
    // In the background, one notification for the lot.
    m_store.lists().refreshTogether(std::move(fetches));
}

} // namespace velk::sync
