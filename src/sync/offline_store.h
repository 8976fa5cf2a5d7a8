#pragma once

#include "platform/namespaces.h"
#include "sync/single_flight.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace velk::platform {
class ClockTimer;
class Prefs;
} // namespace velk::platform

namespace velk::core {
struct Menu;
struct RosterUser;
} // namespace velk::core

namespace velk::sync {

class CashShift;
class LanHub;
class ListCaches;
class LiveRefresh;
class OrdersFeed;
class Outbox;
class StoreStorage;
class TillMessages;

// The whole-run store of the paired location, kept in memory and on the
// device so the till keeps selling without the service. It owns the
// location's lifetime — start(), clear() and the epoch that tells work
// awaiting the service whether its answer still belongs — the menu snapshot,
// the periodic sync and the live refresh, and hands the rest to its parts:
//
//   outbox()    the writes waiting for the service and their replay (Outbox)
//   shift()     the open cash shift (CashShift)
//   feed()      the active orders and the table summary (OrdersFeed)
//   lists()     named list caches: roster, holds, open tabs, … (ListCaches)
//   messages()  the signed-in user's till messages (TillMessages)
//
// Each part has its own changed(), fired only when its own state changes, so
// a screen connects to the part it shows and is not woken by the others.
// The store's own changed() covers the store's own state only (location,
// menu, sync time, online, the unlink flag); there is no signal for "any
// part changed". start() and clear() replace every part's state and fire
// every part's changed() and the store's.
//
// The parts are only declared here: a file that uses one includes its header,
// so a change to one part rebuilds its users and not every user of the store.
class OfflineStore : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kSyncPeriodMs = 120'000;
    static constexpr qint64 kLivePollMs = 10'000;

    explicit OfflineStore(QObject *parent = nullptr);
    ~OfflineStore() override;

    // The store of the run, made on first use.
    static OfflineStore &instance();

    // ---- start and end ----

    // Reads the location's caches and outbox back, notifies, and starts the
    // sync timer and live refresh, all before it returns, but for the cached
    // menu: that is read and built on the disk thread, and menu() stays
    // empty until it is in (changed() again then). Nothing when the store
    // already runs for this location. Never fails on stored data.
    void begin(QString locationId);
    // The same read-back, but completes (and notifies once) only when the
    // menu is in as well; the sync starts after it.
    QCoro::Task<> start(QString locationId);
    // Completes once the menu read that begin() started is over (at once when
    // none runs): a screen that needs the menu waits here, the PIN screen
    // does not.
    QCoro::Task<> menuReady();
    // A menu is being read back or built on the disk thread; menu() is the
    // one before it until it is in.
    bool menuLoading() const { return m_menuLoad.isRunning() || m_menuBuilds > 0; }
    // Stops the store's work for its location and forgets everything but the
    // outbox queues (the location's outbox, rejected and delivered values and
    // its journal stay, to be sent after the next pairing).
    void clear();
    // The end of the run, in order: the sync timer and live refresh stop,
    // every running request (a replay's among them) is aborted and the
    // network managers go, all before the event loop is left; then the
    // disk thread ends what it was given (a menu being stored) and the
    // cached copies waiting in the preferences are written. What was queued
    // stays queued for the next start.
    void shutdown();
    // A sync timer runs: start() has run for locationId().
    bool isStarted() const;

    // Changes whenever start() or clear() replace the store's state. Work
    // that awaited the service compares it before using the answer.
    quint64 epoch() const { return m_epoch; }

    // ---- parts ----

    Outbox &outbox() { return *m_outbox; }
    const Outbox &outbox() const { return *m_outbox; }
    CashShift &shift() { return *m_shift; }
    const CashShift &shift() const { return *m_shift; }
    OrdersFeed &feed() { return *m_feed; }
    const OrdersFeed &feed() const { return *m_feed; }
    ListCaches &lists() { return *m_lists; }
    const ListCaches &lists() const { return *m_lists; }
    TillMessages &messages() { return *m_messages; }
    const TillMessages &messages() const { return *m_messages; }

    // ---- the store's own state ----

    const std::optional<QString> &locationId() const { return m_locationId; }
    std::shared_ptr<const Menu> menu() const { return m_menu; }
    const std::optional<QDateTime> &syncedAt() const { return m_syncedAt; }
    bool online() const { return m_online; }

    // The last sync met 401 at the service: it answers, but not to this
    // device's token. Lowered by the next sync that gets through.
    bool deviceRefused() const { return m_deviceRefused; }
    bool deviceUnlinked() const { return m_deviceUnlinked; }
    // The service said this device is no longer paired; the root window
    // reacts. Only clear() lowers it.
    void markDeviceUnlinked();

    // Takes the product off the menu's stop list, or puts it on once. The
    // change holds over menus read from the service until one read after
    // stopChangeSettled() lands: a read already under way may have been
    // answered before the service took the change.
    void setStopped(const QString &productId, bool stopped);
    // The service has answered the change of the product's stop (taken, or
    // refused and set back).
    void stopChangeSettled(const QString &productId);

    // The location's storage; none before start and after clear.
    std::optional<StoreStorage> storage() const;

    // ---- sync and live refresh ----

    // Menu, open shift, messages, orders, then the outbox. Single-flight;
    // never fails.
    QCoro::Task<> sync();
    // Waits for the sync under way, if any, then runs one of its own, so the
    // caller's change is certainly in it. Never fails.
    QCoro::Task<> syncNow();
    // A sync is under way (a refresh button can show it).
    bool isSyncing() const { return m_syncFlight.isRunning(); }
    LiveRefresh *liveRefresh() const { return m_live; }
    // The one thread that reads, builds, writes and removes menu files, in
    // the order asked. A test holds it to watch the UI thread go on meanwhile.
    QThreadPool &diskThread() { return m_disk; }

    // ---- offline PIN cache ----

    // The device's PIN cache for this location (see PinCache). None without
    // a location, for an unknown PIN and while the cache is locked after too
    // many PINs it did not know.
    QCoro::Task<std::optional<RosterUser>> verifyPinOffline(QString pin);
    // After the service confirmed the PIN: the user's only entry.
    QCoro::Task<> rememberPin(QString pin, RosterUser user);
    // After the service refused the PIN.
    QCoro::Task<> forgetPin(QString pin);
    // Too many unknown PINs lately: the cache answers nothing for a while.
    bool pinCacheLocked() const;

    // ---- the LAN hub ----

    // The hub that serves and asks for this store; none until a LanHub is
    // made for it. Its parts ask it when the service does not answer (the
    // feed for the main till's state, the outbox to push its copy), and
    // clear() stops it.
    LanHub *lanHub() const { return m_lanHub; }
    // A hub made for this store says so, and unsays it when it goes.
    void setLanHub(LanHub *hub) { m_lanHub = hub; }

Q_SIGNALS:
    void changed();

private:
    friend class Outbox; // a replay learns whether the service answers

    // The location's state read back and the menu read begun; false when the
    // store already runs (or is starting) for it.
    bool readBack(const QString &locationId);
    // Every part's changed(), then the sync, its timer and the live refresh.
    void announceAndRun(const QString &locationId);
    void resetState();
    void stopWork();
    // Every part's changed(), then the store's.
    void notifyAll();
    QCoro::Task<bool> doSync();
    // The live refresh's run: the orders and tables, and a sync when the
    // store is offline with entries waiting and the service answered them.
    QCoro::Task<> refreshLive();
    QCoro::Task<bool> loadMenu(std::optional<QByteArray> earlier);
    // A menu body from the service: built and stored on the disk thread;
    // null when it makes no menu (nothing stored then).
    QCoro::Task<std::shared_ptr<Menu>> takeMenuBody(QByteArray body);

    std::optional<QString> m_locationId;
    quint64 m_epoch = 0;
    std::shared_ptr<Menu> m_menu;
    // Stop-list changes made here that a menu read may not know yet.
    struct StopChange
    {
        bool stopped = false;
        bool settled = false;
        quint64 step = 0; // m_stopSteps when made or settled
    };
    QHash<QString, StopChange> m_stopChanges;
    quint64 m_stopSteps = 0;
    // Puts the changes on a menu just read whose request went out at
    // `readStep`, and forgets those the service had settled by then.
    void applyStopChanges(quint64 readStep);
    std::optional<QDateTime> m_syncedAt;
    bool m_online = true;
    bool m_deviceUnlinked = false;
    bool m_deviceRefused = false;
    ClockTimer *m_syncTimer = nullptr;
    LiveRefresh *m_live = nullptr;
    Prefs *m_prefs = nullptr;
    LanHub *m_lanHub = nullptr;
    SingleFlight<bool> m_syncFlight;
    SingleFlight<bool> m_menuLoad;
    bool m_announced = false; // this state's first changed() went out
    int m_menuBuilds = 0;
    bool m_menuStored = false; // a menu was on the device at start
    QThreadPool m_disk;

    // Made in the constructor, in this order, once the store's own state is.
    const std::unique_ptr<Outbox> m_outbox;
    const std::unique_ptr<CashShift> m_shift;
    const std::unique_ptr<OrdersFeed> m_feed;
    const std::unique_ptr<ListCaches> m_lists;
    const std::unique_ptr<TillMessages> m_messages;
};

} // namespace velk::sync
