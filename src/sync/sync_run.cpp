// The store's sync (menu, open shift, messages, orders, then the outbox),
// syncNow and the background fetch of changed tabs.

#include "core/menu.h"
#include "core/shift_requests.h"
#include "core/sign_in_requests.h"
#include "core/table_requests.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "sync/offline_store.h"

namespace {

// A table row's member as the tab signature writes it; a missing one is null.
QString signaturePart(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it == row.end() ? QStringLiteral("null") : json::toText(*it);
}

// The table's open tab as a one-element list, the shape of the list cache.
QCoro::Task<Json> tabAsList(ServiceClient api, QString tableId)
{
    Json tab = co_await TableRequests(api).tableTab(tableId);
    co_return Json::array({std::move(tab)});
}

// A menu body the store can keep: a JSON object that makes a menu.
std::shared_ptr<Menu> menuFromBody(const QString &body)
{
    const auto parsed = json::tryParse(body.toUtf8());
    if (!parsed || !parsed->is_object())
        throw RequestFailure(QStringLiteral("menu: the body is not a JSON object"));
    return std::make_shared<Menu>(Menu::fromJson(*parsed));
}

} // namespace

QCoro::Task<> OfflineStore::syncNow()
{
    QPointer<OfflineStore> self(this);
    if (m_syncFlight.isRunning()) {
        auto running = sync();
        co_await std::move(running);
        if (!self)
            co_return;
    }
    auto mine = sync();
    co_await std::move(mine);
}

QCoro::Task<bool> OfflineStore::doSync()
{
    if (!m_locationId || !m_prefs)
        co_return false;
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    const QString locationId = *m_locationId;
    const StoreStorage st(*m_prefs, locationId);
    auto moved = [&] { return !self || m_epoch != epoch; };

    bool reached = false;
    bool unlinked = false;
    try {
        // Without a menu in memory the stored ETag would get a 304 for a
        // snapshot the device cannot show.
        std::optional<QString> etag;
        if (m_menu)
            etag = m_prefs->string(st.key(QStringLiteral("menuEtag")));
        ServiceClient api(locationId);
        const MenuFetch fetched = co_await SignInRequests(api).fetchMenuRaw(etag);
        if (moved())
            co_return false;
        if (fetched.body) {
            m_menu = menuFromBody(*fetched.body); // throws before anything changes
            m_prefs->set(st.key(QStringLiteral("menu")), Json(json::toStd(*fetched.body)));
            if (fetched.etag)
                m_prefs->setString(st.key(QStringLiteral("menuEtag")), *fetched.etag);
            else
                m_prefs->remove(st.key(QStringLiteral("menuEtag")));
        }
        m_syncedAt = Clock::instance().now().toLocalTime();
        m_prefs->setString(st.key(QStringLiteral("syncedAt")), m_syncedAt->toString(Qt::ISODateWithMs));

        std::optional<Json> shift = co_await ShiftRequests(api).fetchOpenShift();
        if (moved())
            co_return false;
        // The service's answer replaces any shift held, one opened offline
        // included: that one comes back once its queued opening is delivered.
        m_shift = std::move(shift);
        st.writeShift(m_shift);
        m_online = true;
        reached = true;
    } catch (const DeviceUnlinkedException &) {
        unlinked = true;
    } catch (const std::exception &) {
    }
    if (moved())
        co_return false;
    if (!reached) {
        m_online = false;
        if (unlinked)
            m_deviceUnlinked = true;
    }

    if (reached) {
        co_await syncMessages();
        if (moved())
            co_return false;
    }
    if (m_online) {
        auto orders = refreshOrders();
        co_await std::move(orders);
        if (moved())
            co_return false;
    }
    Q_EMIT changed();
    if (moved()) // a listener cleared the store (an unlinked device)
        co_return false;
    if (m_online) {
        auto replay = replayOutbox();
        co_await std::move(replay);
    }
    co_return reached;
}

void OfflineStore::prefetchTabs()
{
    if (!m_locationId || m_fromHub)
        return;
    if (m_tabSignaturesEpoch != m_epoch) { // signatures of a location left behind
        m_tabSignatures.clear();
        m_tabSignaturesEpoch = m_epoch;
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
        if (const auto flight = m_listFlights.value(name); flight && flight->isRunning())
            continue;
        ListFetch fetch = [tableId](ServiceClient api) { return tabAsList(std::move(api), tableId); };
        refreshList(name, std::move(fetch)); // in the background; nobody waits
    }
}
