#include "sync/offline_store.h"
#include "core/service_client.h"
#include "core/url_encoding.h"

#include "core/menu.h"
#include "core/menu_source.h"
#include "core/order_requests.h"
#include "core/table_requests.h"
#include "core/roster_user.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "sync/json_lists.h"
#include "sync/live_refresh.h"

namespace {

std::optional<QString> textMember(const std::optional<Json> &object, const char *key)
{
    if (!object || !object->is_object())
        return std::nullopt;
    const auto it = object->find(key);
    if (it == object->end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

OfflineStore::OfflineStore(QObject *parent)
    : QObject(parent)
{}

OfflineStore::~OfflineStore()
{
    stopWork();
}

OfflineStore &OfflineStore::instance()
{
    // Lives for the whole process; never destroyed after the application object.
    static OfflineStore *store = new OfflineStore;
    return *store;
}

// ---- start and end ----------------------------------------------------------

bool OfflineStore::isStarted() const
{
    return m_syncTimer != nullptr;
}

QCoro::Task<> OfflineStore::start(QString locationId)
{
    if (m_locationId == locationId && isStarted())
        co_return;

    Prefs &prefs = Prefs::instance();
    StoreStorage::ReadBack back = StoreStorage(prefs, locationId).readBack();

    stopWork();
    resetState();
    m_locationId = locationId;
    m_prefs = &prefs;

    m_menu = std::move(back.menu);
    m_syncedAt = back.syncedAt;
    m_shift = std::move(back.shift);
    m_queues = std::move(back.queues);
    m_messages = std::move(back.messages);
    m_messagesUser = std::move(back.messagesUser);
    m_pendingReads = std::move(back.pendingReads);
    m_orders = std::move(back.orders);
    setTables(std::move(back.tables));
    for (auto &[name, list] : back.lists)
        m_lists.insert(name, std::move(list));

    MenuSource::setProvider([self = QPointer<OfflineStore>(this)]() -> std::shared_ptr<const Menu> {
        return self ? self->menu() : nullptr;
    });
    const quint64 epoch = m_epoch;
    Q_EMIT changed();
    if (m_epoch != epoch) // a listener cleared or moved the store
        co_return;

    sync();
    m_syncTimer = new ClockTimer(this);
    m_syncTimer->setSingleShot(false);
    connect(m_syncTimer, &ClockTimer::timeout, this, [this] { sync(); });
    m_syncTimer->start(kSyncPeriodMs);

    m_live = new LiveRefresh(
        locationId, [this] { refreshOrdersAndTables(); }, kLivePollMs, this);
    m_live->start();
}

void OfflineStore::clear()
{
    // (The LAN hub stops here once the store has one.)
    stopWork();
    if (const auto st = storage())
        st->removeAllButQueues();
    resetState();
    m_deviceUnlinked = false;
    Q_EMIT changed();
}

void OfflineStore::stopWork()
{
    // Both may be the ones calling us (a refresh that ends in an unlink):
    // they are stopped now and deleted once they have returned.
    if (m_syncTimer) {
        m_syncTimer->stop();
        m_syncTimer->deleteLater();
        m_syncTimer = nullptr;
    }
    if (m_live) {
        m_live->stop();
        m_live->deleteLater();
        m_live = nullptr;
    }
}

void OfflineStore::resetState()
{
    ++m_epoch;
    m_locationId.reset();
    m_menu.reset();
    m_syncedAt.reset();
    m_shift.reset();
    m_queues = OutboxQueues();
    m_messages.clear();
    m_messagesUser.reset();
    m_pendingReads.clear();
    m_orders.clear();
    m_hubQueued.clear();
    m_fromHub = false;
    m_ordersFresh = false;
    m_tablesFresh = false;
    m_lists.clear();
    setTables(std::nullopt);
    // Work under way belongs to the state just left: it drops its answer,
    // and nobody waits for it in place of their own.
    m_syncFlight.abandon();
    m_ordersFlight.abandon();
    m_tablesFlight.abandon();
    m_listFlights.clear();
}

std::optional<StoreStorage> OfflineStore::storage() const
{
    if (!m_locationId || !m_prefs)
        return std::nullopt;
    return StoreStorage(*m_prefs, *m_locationId);
}

void OfflineStore::markDeviceUnlinked()
{
    m_deviceUnlinked = true;
    Q_EMIT changed();
}

// ---- open cash shift ----------------------------------------------------------

std::optional<QString> OfflineStore::shiftId() const
{
    if (!m_shift || !m_shift->is_object())
        return std::nullopt;
    const auto it = m_shift->find("id");
    if (it == m_shift->end() || it->is_null())
        return std::nullopt;
    return json::toText(*it);
}

std::optional<QDateTime> OfflineStore::shiftOpenedAt() const
{
    const auto text = textMember(m_shift, "openedAt");
    if (!text)
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at.toLocalTime();
}

std::optional<QString> OfflineStore::shiftManagerName() const
{
    return textMember(m_shift, "openedByName");
}

std::optional<QString> OfflineStore::receiptCashierMode() const
{
    return textMember(m_shift, "receiptCashierMode");
}

QString OfflineStore::receiptCashierName(const RosterUser &user) const
{
    const auto name = textMember(m_shift, "receiptCashierName");
    return name && !name->isEmpty() ? *name : user.name;
}

void OfflineStore::setReceiptCashier(const std::optional<QString> &mode, const std::optional<QString> &name)
{
    if (!m_shift)
        return;
    Json shift = *m_shift;
    shift["receiptCashierMode"] = mode ? Json(*mode) : Json();
    shift["receiptCashierName"] = name ? Json(*name) : Json();
    setShift(std::move(shift));
}

void OfflineStore::setShift(std::optional<Json> shift)
{
    m_shift = std::move(shift);
    if (const auto st = storage())
        st->writeShift(m_shift);
    Q_EMIT changed();
}

// ---- outbox -------------------------------------------------------------------

bool OfflineStore::persistQueues()
{
    const auto st = storage();
    if (!st)
        return false;
    ++m_queues.generation;
    return st->writeQueues(m_queues);
}

bool OfflineStore::appendToOutbox(Json entry)
{
    m_queues.outbox.append(std::move(entry));
    const bool stored = persistQueues();
    Q_EMIT changed();
    return stored;
}

// ---- orders feed and table summary ----------------------------------------------

void OfflineStore::setTables(std::optional<Json> raw)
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

// (No lambda or other temporary with a destructor inside a co_await
// expression: GCC 12 may destroy such a temporary twice.)

QCoro::Task<> OfflineStore::refreshOrders()
{
    auto landed = m_ordersFlight.run([this] { return fetchOrders(); });
    co_await std::move(landed);
}

QCoro::Task<> OfflineStore::refreshTables()
{
    auto landed = m_tablesFlight.run([this] { return fetchTables(); });
    co_await std::move(landed);
}

QCoro::Task<> OfflineStore::refreshOrdersAndTables()
{
    auto orders = refreshOrders();
    auto tables = refreshTables();
    co_await std::move(orders);
    co_await std::move(tables);
}

QCoro::Task<bool> OfflineStore::fetchOrders()
{
    if (!m_locationId)
        co_return false;
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    bool failed = false;
    try {
        const Json answer = co_await OrderRequests(*m_locationId).ordersFeed();
        if (!self || m_epoch != epoch)
            co_return false;
        QList<Json> orders = jsonlist::objects(answer);
        const bool differs = m_fromHub || !m_ordersFresh ||
                             json::dump(jsonlist::toArray(orders)) != json::dump(jsonlist::toArray(m_orders));
        m_ordersFresh = true;
        m_fromHub = false;
        m_hubQueued.clear();
        m_orders = std::move(orders);
        if (differs) {
            if (const auto st = storage())
                st->writeOrders(m_orders);
            Q_EMIT changed();
        }
    } catch (const std::exception &) {
        failed = true;
    }
    if (!failed)
        co_return true;
    if (!self || m_epoch != epoch)
        co_return false;
    // (The main till's state is asked for here once the store has a LAN hub.)
    if (m_ordersFresh) {
        m_ordersFresh = false;
        Q_EMIT changed();
    }
    co_return false;
}

QCoro::Task<bool> OfflineStore::fetchTables()
{
    if (!m_locationId)
        co_return false;
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    bool failed = false;
    try {
        Json answer = co_await TableRequests(*m_locationId).tablesSummaryRaw();
        if (!self || m_epoch != epoch)
            co_return false;
        const bool differs =
            m_fromHub || !m_tablesFresh || !m_rawTables || json::dump(answer) != json::dump(*m_rawTables);
        TableFloorSummary summary;
        if (differs)
            summary = TableFloorSummary::fromJson(answer); // before anything changes
        m_tablesFresh = true;
        m_fromHub = false;
        m_hubQueued.clear();
        if (differs) {
            m_tableSummary = std::move(summary);
            m_rawTables = std::move(answer);
            if (const auto st = storage())
                st->writeTables(*m_rawTables);
            Q_EMIT changed();
            prefetchTabs(); // sync_run.cpp
        }
    } catch (const std::exception &) {
        failed = true;
    }
    if (!failed)
        co_return true;
    if (!self || m_epoch != epoch)
        co_return false;
    if (m_tablesFresh) {
        m_tablesFresh = false;
        Q_EMIT changed();
    }
    co_return false;
}

// ---- list caches ----------------------------------------------------------------

std::optional<QList<Json>> OfflineStore::cachedList(const QString &name)
{
    if (const auto it = m_lists.constFind(name); it != m_lists.cend())
        return *it;
    const auto st = storage();
    if (!st)
        return std::nullopt;
    auto stored = st->readList(name);
    if (stored)
        m_lists.insert(name, *stored);
    return stored;
}

QCoro::Task<bool> OfflineStore::refreshList(QString name, ListFetch fetch)
{
    auto &flight = m_listFlights[name];
    if (!flight)
        flight = std::make_shared<SingleFlight<bool>>();
    const auto keep = flight; // the hash may change while we wait
    auto landed = keep->run([this, name, fetch = std::move(fetch)] { return fetchList(name, fetch); });
    co_return co_await std::move(landed);
}

QCoro::Task<bool> OfflineStore::fetchList(QString name, ListFetch fetch)
{
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    try {
        ServiceClient api(m_locationId.value_or(QString()));
        auto fetching = fetch(api);
        const Json answer = co_await std::move(fetching);
        if (!self || m_epoch != epoch)
            co_return false;
        if (const auto held = m_lists.constFind(name);
            held != m_lists.cend() && json::dump(jsonlist::toArray(*held)) == json::dump(answer))
            co_return true;
        if (!answer.is_array())
            co_return false;
        QList<Json> list;
        list.reserve(qsizetype(answer.size()));
        for (const Json &item : answer) {
            if (!item.is_object())
                co_return false;
            list.append(item);
        }
        m_lists.insert(name, list);
        if (const auto st = storage())
            st->writeList(name, list);
        Q_EMIT changed();
        co_return true;
    } catch (const std::exception &) {
        co_return false;
    }
}

void OfflineStore::patchList(const QString &name, const ListEdit &edit)
{
    QList<Json> list = edit(cachedList(name).value_or(QList<Json>()));
    if (const auto st = storage())
        st->writeList(name, list);
    m_lists.insert(name, std::move(list));
    Q_EMIT changed();
}

// ---- sync -------------------------------------------------------------------------

QCoro::Task<> OfflineStore::sync()
{
    auto landed = m_syncFlight.run([this] { return doSync(); });
    co_await std::move(landed);
}

// (doSync, syncNow and the tab prefetch: sync_run.cpp.)
