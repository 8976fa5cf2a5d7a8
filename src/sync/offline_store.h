#pragma once

#include "core/service_client.h"
#include "core/json.h"
#include "core/table_floor_summary.h"
#include "sync/outbox_entries.h"
#include "sync/outbox_queues.h"
#include "sync/single_flight.h"
#include "sync/store_storage.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class LiveRefresh;
class Prefs;
struct Menu;
struct RosterUser;

// The whole-run store of the paired location and the change hub of the
// screens: the menu snapshot, the open cash shift, the orders feed and table
// summary, named list caches, till messages and the outbox, kept in memory and
// on the device so the till keeps selling without the service. Every change
// ends in changed().
//
// Started for a location by start() (reads everything back, then runs the
// periodic sync and live refresh), ended by clear() on unlink.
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

    // Reads the location's caches and outbox back and starts the sync timer
    // and live refresh. Completes once the read-back is done; at once when the
    // store already runs for this location. Never fails on stored data.
    QCoro::Task<> start(QString locationId);
    // Stops the store's work for its location and forgets everything but the
    // outbox queues (the location's outbox, rejected and delivered values and
    // its journal stay, to be sent after the next pairing).
    void clear();
    // A sync timer runs: start() has run for locationId().
    bool isStarted() const;

    // Changes whenever start() or clear() replace the store's state. Work
    // that awaited the service compares it before using the answer.
    quint64 epoch() const { return m_epoch; }

    // ---- state ----

    const std::optional<QString> &locationId() const { return m_locationId; }
    std::shared_ptr<const Menu> menu() const { return m_menu; }
    const std::optional<QDateTime> &syncedAt() const { return m_syncedAt; }
    bool online() const { return m_online; }

    bool deviceUnlinked() const { return m_deviceUnlinked; }
    // The service said this device is no longer paired; the root window
    // reacts. Only clear() lowers it.
    void markDeviceUnlinked();

    // ---- open cash shift ----

    const std::optional<Json> &shift() const { return m_shift; }
    std::optional<QString> shiftId() const;
    std::optional<QDateTime> shiftOpenedAt() const; // local time
    std::optional<QString> shiftManagerName() const;
    std::optional<QString> receiptCashierMode() const;
    // The shift's receipt cashier when it names one, else the user.
    QString receiptCashierName(const RosterUser &user) const;
    // With a shift open: stores a copy with the cashier mode and name set.
    void setReceiptCashier(const std::optional<QString> &mode, const std::optional<QString> &name);
    // Makes the object (or none) the shift, stores or removes it, notifies.
    void setShift(std::optional<Json> shift);

    // ---- outbox ----

    const QList<Json> &outbox() const { return m_queues.outbox; }
    const QList<Json> &rejected() const { return m_queues.rejected; }
    const QStringList &delivered() const { return m_queues.delivered; }
    // Appends the entry, writes the queues (journal, then preferences) and
    // notifies. True when the entry reached at least one copy on the device.
    bool appendToOutbox(Json entry);

    // ---- orders feed and table summary ----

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

    // ---- till messages ----

    const QList<Json> &messages() const { return m_messages; }
    const std::optional<QString> &messagesUser() const { return m_messagesUser; }
    const QSet<QString> &pendingReads() const { return m_pendingReads; }

    // ---- list caches ----

    // Fetches a list with a client bound to the store's location.
    using ListFetch = std::function<QCoro::Task<Json>(ServiceClient)>;
    using ListEdit = std::function<QList<Json>(QList<Json>)>;

    // From memory, else from the device (then kept in memory); none when
    // neither holds it or no location was started.
    std::optional<QList<Json>> cachedList(const QString &name);
    // Fetches the list and keeps it when it changed; true when the cache is
    // current. A call while the same list is fetched shares that fetch.
    QCoro::Task<bool> refreshList(QString name, ListFetch fetch);
    // The edit gets a copy of the cached list (empty when none); its result
    // replaces the list in memory and on the device.
    void patchList(const QString &name, const ListEdit &edit);

    // ---- sync and live refresh ----

    // Single-flight; never fails.
    QCoro::Task<> sync();
    LiveRefresh *liveRefresh() const { return m_live; }

Q_SIGNALS:
    void changed();

private:
    void resetState();
    void stopWork();
    bool persistQueues();
    // The location's storage; none before start and after clear.
    std::optional<StoreStorage> storage() const;
    QCoro::Task<bool> doSync();
    QCoro::Task<bool> fetchOrders();
    QCoro::Task<bool> fetchTables();
    QCoro::Task<bool> fetchList(QString name, ListFetch fetch);
    QCoro::Task<> refreshOrdersAndTables();
    void setTables(std::optional<Json> raw);

    std::optional<QString> m_locationId;
    quint64 m_epoch = 0;
    std::shared_ptr<Menu> m_menu;
    std::optional<QDateTime> m_syncedAt;
    bool m_online = true;
    bool m_deviceUnlinked = false;
    ClockTimer *m_syncTimer = nullptr;
    std::optional<Json> m_shift;
    OutboxQueues m_queues;
    QList<Json> m_messages;
    std::optional<QString> m_messagesUser;
    QSet<QString> m_pendingReads;
    QList<Json> m_orders;
    QSet<QString> m_hubQueued;
    bool m_fromHub = false;
    std::optional<Json> m_rawTables;
    TableFloorSummary m_tableSummary;
    bool m_tablesFresh = false;
    bool m_ordersFresh = false;
    LiveRefresh *m_live = nullptr;
    Prefs *m_prefs = nullptr;
    QHash<QString, QList<Json>> m_lists;

    SingleFlight<bool> m_syncFlight;
    SingleFlight<bool> m_ordersFlight;
    SingleFlight<bool> m_tablesFlight;
    QHash<QString, std::shared_ptr<SingleFlight<bool>>> m_listFlights;

    // ==== outbox entries, enqueue operations and replay (outbox_replay.cpp) ====
public:
    // Every enqueue stores the entry (journal, then preferences) before it
    // returns, notifies, and starts a replay without waiting for it. The
    // result is true when the entry reached at least one copy on the device.

    // Appends the entry as it is: the till's order JSON, or a ready-made entry.
    bool enqueueOrder(Json entry);
    bool enqueueItemsStatus(QString orderId, QStringList itemIds, QString status);
    bool enqueueOrderStatus(QString orderId, QString status, std::optional<QString> userId);
    bool enqueuePrecheck(QString orderId);
    bool enqueueCloseTab(outbox::CloseTab op);
    bool enqueueCashOp(QString shiftId, Json body);
    bool enqueueCancelOrder(QString orderRef, QString reason, std::optional<QString> tableId, qint64 total);
    bool enqueueFireCourse(outbox::FireCourse op);
    bool enqueuePayGuest(outbox::PayGuest op);
    bool enqueueMerge(outbox::Merge op);
    // Throws JsonShapeError when the item has no text `id`.
    bool enqueueMoveItem(outbox::MoveItem op);
    bool enqueueRefund(outbox::Refund op);

    // Opens the cash shift on the service and makes its answer the shift.
    // Raises the service's refusal (any status but 2xx) and network failures.
    QCoro::Task<> openShift(QString openedById, qint64 openingCash);
    // As openShift; when the service gives no answer and the location works
    // offline, opens the shift on this till instead and gives true.
    QCoro::Task<bool> openShiftOrQueue(RosterUser user, qint64 openingCash);
    // A shift with an "off_" id, current at once; its opening is queued.
    void openShiftOffline(const RosterUser &user, qint64 openingCash);
    // Queues the closing and drops the shift at once.
    void closeShiftOffline(QString shiftId, qint64 countedCash, QString closedById);
    void markShiftClosed();

    // The money entries of the outbox, in outbox order, and their number.
    QList<Json> pending() const;
    int pendingCount() const;
    // Act on the rejected entry with this clientUuid; nothing when there is
    // none (the list may have changed since the caller read it).
    void dismissRejected(const QString &clientUuid);
    // Moves it to the end of the outbox without its error, then replays.
    void retryRejected(const QString &clientUuid);

    // Drops the orders with this id from the feed in memory.
    void removeOrder(const QString &id);
    // Takes the product off the menu's stop list, or puts it on once.
    void setStopped(const QString &productId, bool stopped);

    // Sends the outbox to the service, oldest first, one entry at a time, and
    // completes when the run stops. Single flight: a call during a run gets
    // that run's completion. Never fails.
    QCoro::Task<> replayOutbox();
    QCoro::Task<> flush() { return replayOutbox(); }
    // A replay runs for the store's current state.
    bool flushing() const { return m_flushing && m_replayEpoch == m_epoch; }

    // The delivered clientUuids kept, and how long a waiting code may hold an
    // entry before its refusal counts as final.
    static constexpr int kDeliveredKept = 500;
    static constexpr qint64 kLongestWaitMs = 30 * 60 * 1000;
    // Deliveries are written to the device at most this often during a run
    // (a delivery sent again after a crash is harmless: the service knows
    // its clientUuid); every other change is written at once.
    static constexpr qint64 kDeliveryPersistMs = 250;

private:
    QCoro::Task<bool> runReplay();
    QCoro::Task<> refetchShift();
    void rejectHead(Json head, const QString &error);

    SingleFlight<bool> m_replayFlight;
    quint64 m_replayEpoch = 0; // the state the running replay belongs to
    quint64 m_replayRun = 0;   // counts runs, so a stale one leaves the flag alone
    bool m_flushing = false;
    // ==== end of outbox ====
    // ---- sync, refreshes, PIN cache and till messages ----
    // (sync_run.cpp, pin_cache.cpp, till_messages.cpp)
public:
    // Waits for the sync under way, if any, then runs one of its own, so the
    // caller's change is certainly in it. Never fails.
    QCoro::Task<> syncNow();
    // A sync is under way (a refresh button can show it).
    bool isSyncing() const { return m_syncFlight.isRunning(); }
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

    // The user whose till messages the store holds. A change fetches the
    // new user's messages in the background and notifies when done.
    void setMessagesUser(const QString &userId);
    int unreadMessages() const;
    // Shows the messages read at once and tells the service; marks it could
    // not send wait for the next messages sync.
    QCoro::Task<> markMessagesRead(QStringList ids, ServiceClient api, QString userId);

private:
    QCoro::Task<> syncMessages();
    QCoro::Task<> syncMessagesAndNotify(std::optional<QString> previousUser, QStringList previousReads);
    void persistMessages();
    // Background fetches of the tabs whose table row changed.
    void prefetchTabs();

    QHash<QString, QString> m_tabSignatures;
    quint64 m_tabSignaturesEpoch = 0;
    // ---- end of sync, refreshes, PIN cache and till messages ----
};
