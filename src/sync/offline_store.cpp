#include "sync/offline_store.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "core/service/shift_requests.h"
#include "core/service/sign_in_requests.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/secret_store.h"
#include "sync/cash_shift.h"
#include "sync/lan_hub.h"
#include "sync/list_caches.h"
#include "sync/live_refresh.h"
#include "sync/menu_file.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/pin_cache.h"
#include "sync/store_storage.h"
#include "sync/sync_log.h"
#include "sync/till_messages.h"

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace velk::sync {

OfflineStore::OfflineStore(QObject *parent)
    : QObject(parent)
    , m_outbox(std::make_unique<Outbox>(*this))
    , m_shift(std::make_unique<CashShift>(*this))
    , m_feed(std::make_unique<OrdersFeed>(*this))
    , m_lists(std::make_unique<ListCaches>(*this))
    , m_messages(std::make_unique<TillMessages>(*this))
{
    m_disk.setMaxThreadCount(1);
    m_feed->followViewInputs();
}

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

bool OfflineStore::readBack(const QString &locationId)
{
    if (m_locationId == locationId && (isStarted() || m_menuLoad.isRunning()))
        return false;

    Prefs &prefs = Prefs::instance();
    const StoreStorage storage(prefs, locationId);
    storage.moveEarlierKeys();
    StoreStorage::ReadBack back = storage.readBack();
    std::optional<QByteArray> earlierMenu = storage.earlierMenu();
    const bool menuStored = earlierMenu || QFileInfo::exists(storage.menuPath());
    // Before the state is reset: this location's store may be the one in use.
    if (m_locationId == locationId)
        m_outbox->restore({}, {});
    OutboxDb::Opened outbox = storage.openOutbox(Outbox::kDeliveredKept);

    stopWork();
    resetState();
    m_locationId = locationId;
    m_prefs = &prefs;

    m_syncedAt = back.syncedAt;
    m_menuStored = menuStored;
    m_outbox->restore(std::move(outbox));
    m_shift->restore(std::move(back.shift));
    m_feed->restore(std::move(back.orders), std::move(back.tables));
    m_lists->restore(std::move(back.lists));
    m_messages->restore(std::move(back.messages), std::move(back.messagesUser), std::move(back.pendingReads));

    MenuSource::setProvider([self = QPointer<OfflineStore>(this)]() -> std::shared_ptr<const Menu> {
        return self ? self->menu() : nullptr;
    });
    m_menuLoad.run(
        [this, earlier = std::move(earlierMenu)]() mutable { return loadMenu(std::move(earlier)); });
    return true;
}

void OfflineStore::announceAndRun(const QString &locationId)
{
    const quint64 epoch = m_epoch;
    m_announced = true;
    notifyAll();
    if (m_epoch != epoch) // a listener cleared or moved the store
        return;

    sync();
    m_syncTimer = new ClockTimer(this);
    m_syncTimer->setSingleShot(false);
    connect(m_syncTimer, &ClockTimer::timeout, this, [this] { sync(); });
    m_syncTimer->start(kSyncPeriodMs);

    m_live = new LiveRefresh(
        locationId, [this] { return refreshLive(); }, kLivePollMs, this);
    m_live->start();
}

void OfflineStore::begin(QString locationId)
{
    if (readBack(locationId))
        announceAndRun(locationId);
}

QCoro::Task<> OfflineStore::start(QString locationId)
{
    if (!readBack(locationId)) {
        co_await menuReady();
        co_return;
    }
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    co_await menuReady();
    if (!self || m_epoch != epoch)
        co_return;
    announceAndRun(locationId);
}

QCoro::Task<> OfflineStore::menuReady()
{
    co_await m_menuLoad.join();
}

QCoro::Task<bool> OfflineStore::loadMenu(std::optional<QByteArray> earlier)
{
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    const std::optional<StoreStorage> st = storage();
    if (!st)
        co_return false;
    const QString path = st->menuPath();
    const bool hadEarlier = earlier.has_value();
    struct Loaded
    {
        std::shared_ptr<Menu> menu;
        bool moved = false; // the file holds what the preferences held
    };
    // A device of the earlier form kept the menu in the preferences: it goes
    // to the file once (a file already there is the newer copy), and is read
    // from the preferences only when the file cannot be had.
    QFuture<Loaded> reading = QtConcurrent::run(&m_disk, [path, earlier = std::move(earlier)]() mutable {
        Loaded out;
        if (earlier) {
            out.moved = QFileInfo::exists(path) || MenuFile::write(path, *earlier);
            if (!out.moved) {
                out.menu = MenuFile::build(std::move(*earlier));
                return out;
            }
            earlier.reset();
        }
        out.menu = MenuFile::read(path);
        return out;
    });
    Loaded loaded = co_await std::move(reading);
    if (!self || m_epoch != epoch)
        co_return false;
    if (hadEarlier && loaded.moved)
        st->forgetEarlierMenu();
    // A sync that stored a newer menu meanwhile keeps it.
    if (!m_menu && loaded.menu) {
        m_menu = std::move(loaded.menu);
        if (m_announced) // else the start's one notification carries it
            Q_EMIT changed();
    }
    co_return true;
}

QCoro::Task<std::shared_ptr<Menu>> OfflineStore::takeMenuBody(QByteArray body)
{
    const std::optional<StoreStorage> st = storage();
    const QString path = st ? st->menuPath() : QString();
    QFuture<std::shared_ptr<Menu>> building = QtConcurrent::run(
        &m_disk, [path, body = std::move(body)]() mutable { return MenuFile::take(path, std::move(body)); });
    QPointer<OfflineStore> self(this);
    ++m_menuBuilds;
    std::shared_ptr<Menu> menu = co_await std::move(building);
    if (self)
        --m_menuBuilds;
    co_return menu;
}

void OfflineStore::clear()
{
    if (m_lanHub)
        m_lanHub->stop();
    stopWork();
    if (const auto st = storage()) {
        st->removeAllButQueues();
        // After any write of it already asked for.
        m_disk.start([path = st->menuPath()] { MenuFile::remove(path); });
    }
    resetState();
    m_deviceUnlinked = false;
    notifyAll();
}

void OfflineStore::shutdown()
{
    stopWork();
    velkHttp().shutdown();
    // Nothing kept for later is left behind: a menu being built and written
    // on the disk thread ends there, and the cached copies go to the file.
    m_disk.waitForDone();
    if (m_prefs)
        m_prefs->flushCached();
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
    m_stopChanges.clear();
    m_syncedAt.reset();
    m_outbox->restore({}, {});
    m_shift->restore(std::nullopt);
    m_feed->restore({}, std::nullopt);
    m_lists->restore({});
    m_messages->restore({}, std::nullopt, {});
    // Work under way belongs to the state just left: it drops its answer,
    // and nobody waits for it in place of their own.
    m_syncFlight.abandon();
    m_menuLoad.abandon();
    m_announced = false;
    m_deviceRefused = false;
}

void OfflineStore::notifyAll()
{
    Q_EMIT m_outbox->changed();
    Q_EMIT m_shift->changed();
    Q_EMIT m_feed->changed();
    Q_EMIT m_lists->changed();
    Q_EMIT m_messages->changed();
    Q_EMIT changed();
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

void OfflineStore::setStopped(const QString &productId, bool stopped)
{
    if (!m_menu)
        return;
    m_stopChanges.insert(productId, {.stopped = stopped, .settled = false, .step = ++m_stopSteps});
    m_menu->stopListProductIds.removeAll(productId);
    if (stopped)
        m_menu->stopListProductIds.append(productId);
    Q_EMIT changed();
}

void OfflineStore::stopChangeSettled(const QString &productId)
{
    const auto found = m_stopChanges.find(productId);
    if (found == m_stopChanges.end())
        return;
    found->settled = true;
    found->step = ++m_stopSteps;
}

void OfflineStore::applyStopChanges(quint64 readStep)
{
    if (!m_menu)
        return;
    for (auto it = m_stopChanges.begin(); it != m_stopChanges.end();) {
        if (it->settled && it->step <= readStep) {
            it = m_stopChanges.erase(it);
            continue;
        }
        m_menu->stopListProductIds.removeAll(it.key());
        if (it->stopped)
            m_menu->stopListProductIds.append(it.key());
        ++it;
    }
}

// ---- sync -------------------------------------------------------------------------

QCoro::Task<> OfflineStore::sync()
{
    auto landed = m_syncFlight.run([this] { return doSync(); });
    co_await std::move(landed);
}

QCoro::Task<> OfflineStore::refreshLive()
{
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    const quint64 answersBefore = m_feed->serviceAnswers();
    auto refresh = m_feed->refreshAll();
    co_await std::move(refresh);
    if (!self || m_epoch != epoch)
        co_return;
    // A sync that did not reach the service (the first after a start on a
    // busy machine, or before the service was back) leaves what the outbox
    // holds for the periodic sync, two minutes on, a sale killed and started
    // again among it. The service answering the refresh says it is there.
    // Only for what waits: a sync failing for another reason is not run
    // again at every refresh.
    if (!m_online && m_outbox->pendingCount() > 0 && m_feed->serviceAnswers() != answersBefore)
        sync();
}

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
    // The stored menu decides whether the ETag may be sent; with none stored
    // (a device just paired) the menu request goes out at once.
    if (m_menuStored && m_menuLoad.isRunning()) {
        co_await menuReady();
        if (moved())
            co_return false;
    }

    bool reached = false;
    bool unlinked = false;
    bool refused = false;
    try {
        // Without a menu in memory the stored ETag would get a 304 for a
        // snapshot the device cannot show.
        std::optional<QString> etag;
        if (m_menu)
            etag = m_prefs->string(st.key(QStringLiteral("menuEtag")));
        const ServiceClient client(locationId);
        const quint64 readStep = m_stopSteps;
        MenuFetch fetched = co_await SignInRequests(client).fetchMenuRaw(etag);
        if (moved())
            co_return false;
        if (fetched.body) {
            // Built and stored off the UI thread; a big menu would stall it
            // for seconds.
            QByteArray body = std::move(*fetched.body);
            fetched.body.reset();
            auto taking = takeMenuBody(std::move(body));
            std::shared_ptr<Menu> menu = co_await std::move(taking);
            if (moved())
                co_return false;
            if (!menu)
                throw RequestFailure(QStringLiteral("menu: the body is not a JSON object"));
            m_menu = std::move(menu);
            applyStopChanges(readStep);
            qCInfo(lcSync).noquote() << "menu: taken from the service," << m_menu->products.size()
                                     << "products";
            // After the file: an ETag never names a menu the device does not hold.
            if (fetched.etag)
                m_prefs->setString(st.key(QStringLiteral("menuEtag")), *fetched.etag);
            else
                m_prefs->remove(st.key(QStringLiteral("menuEtag")));
        }
        m_syncedAt = Clock::instance().now().toLocalTime();
        st.writeSyncedAt(*m_syncedAt);

        std::optional<Json> shift = co_await ShiftRequests(client).fetchOpenShift();
        if (moved())
            co_return false;
        m_online = true;
        reached = true;
        // The service's answer replaces any shift held, one opened offline
        // included: that one comes back once its queued opening is delivered.
        m_shift->set(std::move(shift));
    } catch (const DeviceUnlinkedException &) {
        unlinked = true;
    } catch (const StatusFailure &failure) {
        refused = failure.status() == 401;
    } catch (const std::exception &) {
    }
    if (moved())
        co_return false;
    m_deviceRefused = !reached && refused;
    if (!reached) {
        m_online = false;
        if (unlinked)
            m_deviceUnlinked = true;
    }

    if (reached) {
        const bool messagesChanged = co_await m_messages->sync();
        if (!moved() && messagesChanged)
            Q_EMIT m_messages->changed();
        if (moved())
            co_return false;
    }
    if (m_online) {
        auto orders = m_feed->refreshOrders();
        co_await std::move(orders);
        if (moved())
            co_return false;
    }
    Q_EMIT changed();
    if (moved()) // a listener cleared the store (an unlinked device)
        co_return false;
    if (m_online) {
        auto replay = m_outbox->replay();
        co_await std::move(replay);
    }
    co_return reached;
}

// ---- offline PIN cache -------------------------------------------------------------

QCoro::Task<std::optional<RosterUser>> OfflineStore::verifyPinOffline(QString pin)
{
    if (!m_locationId || !m_prefs)
        co_return std::nullopt;
    PinCache cache(*m_prefs, SecretStore::instance(), *m_locationId);
    co_return co_await cache.verify(std::move(pin));
}

QCoro::Task<> OfflineStore::rememberPin(QString pin, RosterUser user)
{
    if (!m_locationId || !m_prefs)
        co_return;
    PinCache cache(*m_prefs, SecretStore::instance(), *m_locationId);
    co_await cache.remember(std::move(pin), std::move(user));
}

QCoro::Task<> OfflineStore::forgetPin(QString pin)
{
    if (!m_locationId || !m_prefs)
        co_return;
    PinCache cache(*m_prefs, SecretStore::instance(), *m_locationId);
    co_await cache.forget(std::move(pin));
}

bool OfflineStore::pinCacheLocked() const
{
    if (!m_locationId || !m_prefs)
        return false;
    return PinCache(*m_prefs, SecretStore::instance(), *m_locationId).locked();
}

} // namespace velk::sync
