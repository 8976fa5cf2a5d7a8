#pragma once

#include "core/json.h"
#include "platform/namespaces.h"
#include "sync/outbox_db.h"
#include "sync/outbox_entries.h"
#include "sync/outbox_queues.h"
#include "sync/single_flight.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

namespace velk::sync {

class OfflineStore;

// The offline store's outbox: the writes the till made that the service has
// not taken yet, the ones it refused, and the clientUuids it took lately.
// Every change is written to the location's outbox store (OutboxDb) before
// the call returns, as the rows it touches and nothing more; only the
// replay's deliveries are gathered and written at most every
// kDeliveryPersistMs. The replay sends the entries oldest first.
//
// Reached as OfflineStore::outbox(). changed() fires when the queues or the
// replay's flag change; a screen that shows waiting or refused entries
// listens here and nowhere else.
class Outbox : public QObject
{
    Q_OBJECT
public:
    // The delivered clientUuids kept, and how long a waiting code may hold an
    // entry before its refusal counts as final.
    static constexpr int kDeliveredKept = 500;
    static constexpr qint64 kLongestWaitMs = 30 * 60 * 1000;
    // Deliveries are written to the device at most this often during a run
    // (a delivery sent again after a crash is harmless: the service knows
    // its clientUuid); every other change is written at once.
    static constexpr qint64 kDeliveryPersistMs = 250;

    explicit Outbox(OfflineStore &store);
    ~Outbox() override;

    // ---- the queues ----

    const QList<Json> &entries() const { return m_queues.outbox; }
    const QList<Json> &rejected() const { return m_queues.rejected; }
    const QStringList &delivered() const { return m_queues.delivered; }
    // The money entries waiting, in outbox order, and their number.
    QList<Json> pending() const;
    int pendingCount() const;
    // An opening or closing of the shift waits in the outbox.
    bool holdsShiftChange() const;
    // The clientUuid of every entry that has one, as text, in order.
    QStringList queuedIds() const;

    // Stores the entry at the end of the outbox and notifies, without
    // replaying. True only when the entry is durably on the device; false
    // when it could not be stored (a full disk, no store for the location),
    // and then it is nowhere: not in the outbox, not replayed, not in the
    // views. The caller keeps the order on screen and says it was not saved.
    bool append(Json entry);
    // As append for several entries at once, in their order: one write to
    // the store and one notice for all of them, all stored or none.
    bool appendAll(QList<Json> entries);

    // The outbox store can take entries (start found or made it).
    bool canStore() const { return m_db != nullptr; }
    // Entries of a damaged store that this start could not read back; they
    // wait in the file moved aside (`setAsideFile`). 0 when nothing was
    // damaged; with `setAsideExact` false the store did not read far enough
    // to count them, and this is the fewest there were.
    int setAsideCount() const { return m_setAside; }
    bool setAsideExact() const { return m_setAsideExact; }
    const QString &setAsideFile() const { return m_setAsideFile; }
    // The owner's text about them; empty when nothing was set aside.
    QString setAsideNotice() const;
    // The same, once per start: the first screen that asks shows it.
    QString takeSetAsideNotice()
    {
        return std::exchange(m_setAsideUnseen, false) ? setAsideNotice() : QString();
    }

    // ---- enqueue ----
    // Every enqueue stores the entry before it returns, notifies, and starts
    // a replay without waiting for it. The result is as append's; nothing is
    // replayed for an entry that was not stored.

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

    // ---- refused entries ----
    // Act on the rejected entry with this clientUuid; nothing when there is
    // none (the list may have changed since the caller read it).

    void dismissRejected(const QString &clientUuid);
    // Moves it to the end of the outbox without its error, then replays.
    void retryRejected(const QString &clientUuid);

    // ---- replay ----

    // Sends the outbox to the service, oldest first, one entry at a time, and
    // completes when the run stops. Single flight: a call during a run gets
    // that run's completion. Never fails.
    QCoro::Task<> replay();
    QCoro::Task<> flush() { return replay(); }
    // A replay runs for the store's current state.
    bool flushing() const;

Q_SIGNALS:
    void changed();

private:
    friend class OfflineStore; // start and clear replace the queues

    // The location's store and what it holds; none for a store without a location.
    void restore(std::unique_ptr<OutboxDb> db, OutboxDb::Contents contents);
    void restore(OutboxDb::Opened opened);
    // Writes the changes gathered so far; they are kept for the next try
    // when the disk refuses.
    bool save();
    QCoro::Task<bool> runReplay();
    // The edits of the lists, each gathering its change of the store.
    Json takeHead();
    void rewriteHead();
    void rejectHead(Json head, const QString &error);
    void rememberDelivered(const QString &clientUuid);
    // A copy of the outbox to the location's main till, when there is a hub.
    void pushToMainTill();
    qint64 newRow() { return m_db ? m_db->nextRow() : 0; }

    OfflineStore &m_store;
    OutboxQueues m_queues;
    std::unique_ptr<OutboxDb> m_db;
    QList<qint64> m_outboxRows;   // the store's rows of m_queues.outbox
    QList<qint64> m_rejectedRows; // and of m_queues.rejected
    QList<OutboxDb::Change> m_unsaved;
    SingleFlight<bool> m_replayFlight;
    quint64 m_replayEpoch = 0; // the store state the running replay belongs to
    quint64 m_replayRun = 0;   // counts runs, so a stale one leaves the flag alone
    bool m_flushing = false;
    int m_setAside = 0;
    bool m_setAsideExact = true;
    QString m_setAsideFile;
    bool m_setAsideUnseen = false;
};

} // namespace velk::sync
