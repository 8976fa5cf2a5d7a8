/*
 * Keeps a location's queue of pending entries on the device and sends them to the service one at a
 * time, oldest first. An enqueue writes the entry to the store, adds it to the list in memory and
 * starts a replay, which takes the head, sends it and drops, rejects or holds it by the answer.
 * The lists in memory and their row numbers move in step, and changes made while replaying collect
 * in m_unsaved until the next write. A run suspends on the network, so it checks afterwards that
 * the object, the store's epoch and the head are still those it started with.
 */
#include "sync/outbox.h"

#include "core/service/api_rejected.h"
#include "core/service/order_requests.h"
#include "core/service/shift_requests.h"
#include "core/service/wire_time.h"
#include "core/uuid.h"
#include "i18n/outbox_l.h"
#include "i18n/string_table.h"
#include "platform/clock.h"
#include "sync/cash_shift.h"
#include "sync/lan_hub.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/sync_log.h"

#include <QDir>
#include <QPointer>

#include <algorithm>

namespace velk::sync {

namespace {

// Sends the entry's request; raises exactly what the service client raises.
QCoro::Task<> deliver(QString locationId, outbox::ReplayCall call)
{
    using Via = outbox::ReplayCall::Via;
    // Both arguments come by value and the client is a local of the coroutine, so all of them
    // outlive the suspension while the request is under way.
    const ServiceClient client(locationId);
    switch (call.via) {
    case Via::Order:
        co_await OrderRequests(client).postOrder(call.body);
        break;
    case Via::Cash:
        co_await ShiftRequests(client).postCashOp(call.shiftId, call.body);
        break;
    case Via::ItemsStatus:
        co_await OrderRequests(client).setItemsStatus(call.orderId, call.itemIds, call.status,
                                                      call.clientUuid);
        break;
    case Via::OrderStatus:
        co_await OrderRequests(client).setOrderStatus(call.orderId, call.status, call.userId, std::nullopt,
                                                      call.clientUuid);
        break;
    case Via::CloseTab: {
        const QString userId = call.userId.value_or(QString());
        co_await OrderRequests(client).closeTab(call.tableId, call.payments, userId, call.extras);
        break;
    }
    case Via::Send:
        co_await client.send(call.method, call.path, call.body);
        break;
    }
}

QString localNow()
{
    return wire::localIso(Clock::instance().now().toLocalTime());
}

// Statuses after which the run stops and the entry waits unchanged.
bool holdsTheRun(int status)
{
    // These speak of the session, the client or the pace of requests (unauthorized, timeout,
    // upgrade required, too many requests), not of the entry. A 429 therefore leaves the head
    // where it was for a later run, while a 422 without a waiting code rejects it.
    return status == 401 || status == 408 || status == 426 || status == 429;
}

// Codes with which the service asks the entry to wait for another one.
bool isWaitingCode(const std::optional<QString> &code)
{
    return code &&
           (*code == u"order_not_synced" || *code == u"shift_not_synced" || *code == u"op_in_progress");
}

// When the entry was first told to wait. None when the stamp is missing, is not text or does not
// parse; runReplay() then writes a new one.
std::optional<QDateTime> waitSince(const Json &entry)
{
    const auto it = entry.find("_waitSince");
    if (it == entry.end() || !it->is_string())
        return std::nullopt;
    const QDateTime at =
        QDateTime::fromString(QString::fromStdString(it->get<std::string>()), Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at;
}

// False without a readable stamp, so a first waiting code never rejects an entry. The limit itself
// still counts as waiting; only a longer age is too long.
bool waitedTooLong(const Json &entry)
{
    const auto since = waitSince(entry);
    return since && since->msecsTo(Clock::instance().now()) > Outbox::kLongestWaitMs;
}

// An entry of unknown kind counts as no shift change.
bool isShiftEntry(const Json &entry)
{
    const auto kind = outbox::kindOf(entry);
    return kind && (*kind == QLatin1String(outbox::kind::openShift) ||
                    *kind == QLatin1String(outbox::kind::closeShift));
}

// Index of the first entry with this clientUuid, or -1. The same index serves the list of row
// numbers beside it.
qsizetype indexOfUuid(const QList<Json> &list, const QString &clientUuid)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (outbox::clientUuidOf(list[i]) == clientUuid)
            return i;
    }
    return -1;
}

} // namespace

Outbox::Outbox(OfflineStore &store)
    : m_store(store)
{}

Outbox::~Outbox()
{
    save(); // deliveries not written yet
}

void Outbox::restore(std::unique_ptr<OutboxDb> db, OutboxDb::Contents contents)
{
    // Has to come before m_db is replaced: the changes in m_unsaved name rows of the old store and
    // would hit unrelated rows in the new one.
    save(); // the state left behind keeps its deliveries
    m_db = std::move(db);
    m_queues = std::move(contents.queues);
    m_outboxRows = std::move(contents.outboxRows);
    m_rejectedRows = std::move(contents.rejectedRows);
    // Queues held without a store have no rows; the lists stay in step.
    m_outboxRows.resize(m_queues.outbox.size());
    m_rejectedRows.resize(m_queues.rejected.size());
    m_unsaved.clear();
    m_setAside = 0;
    m_setAsideExact = true;
    m_setAsideFile.clear();
    m_setAsideUnseen = false;
}

void Outbox::restore(OutboxDb::Opened opened)
{
    // The other overload resets the set-aside fields, so it runs first and the values are filled
    // in afterwards.
    restore(std::move(opened.db), std::move(opened.contents));
    if (opened.setAside > 0) {
        m_setAside = opened.setAside;
        m_setAsideExact = opened.setAsideExact;
        m_setAsideFile = opened.movedAside;
        m_setAsideUnseen = true;
    }
}

// Empty when nothing was set aside. The wording changes to "at least" when the count is not exact.
QString Outbox::setAsideNotice() const
{
    if (m_setAside <= 0)
        return {};
    return fmt(m_setAsideExact ? outboxL().queueSetAside : outboxL().queueSetAsideAtLeast,
               {{QStringLiteral("count"), QString::number(m_setAside)},
                {QStringLiteral("file"), QDir::toNativeSeparators(m_setAsideFile)}});
}

// ---- the queues ----------------------------------------------------------------------

bool Outbox::save()
{
    // With no store there is nowhere to write, so the changes are dropped rather than piling up.
    // When a store is there but the write fails, they stay in m_unsaved and go out with the next
    // save() or append().
    if (!m_db) {
        m_unsaved.clear();
        return false;
    }
    if (!m_db->apply(m_unsaved))
        return false;
    m_unsaved.clear();
    return true;
}

// Writes first and touches the queue only once the write succeeded, so true means the entry is on
// the device. On failure the queue and m_unsaved are as they were.
bool Outbox::append(Json entry)
{
    if (!m_db) {
        qCWarning(lcSync) << "Outbox: no store for the location, the entry is not queued";
        return false;
    }
    const qint64 row = m_db->nextRow();
    // Earlier changes go ahead of the new one in the same write. With two deliveries not yet
    // written, apply() gets three changes, the insert last; m_unsaved is cleared only when they
    // are through.
    QList<OutboxDb::Change> changes = m_unsaved;
    changes.append({OutboxDb::Change::Op::InsertOutbox, row, json::dump(entry)});
    if (!m_db->apply(changes))
        return false;
    m_unsaved.clear();
    m_queues.outbox.append(std::move(entry));
    m_outboxRows.append(row);
    Q_EMIT changed();
    return true;
}

// Like append(), but with one write and one changed() for the whole list: either every entry joins
// the queue in memory or none does. An empty list succeeds even without a store.
bool Outbox::appendAll(QList<Json> entries)
{
    if (entries.isEmpty())
        return true;
    if (!m_db) {
        qCWarning(lcSync) << "Outbox: no store for the location, the entries are not queued";
        return false;
    }
    QList<OutboxDb::Change> changes = m_unsaved;
    QList<qint64> rows;
    for (const Json &entry : entries) {
        rows.append(m_db->nextRow());
        changes.append({OutboxDb::Change::Op::InsertOutbox, rows.last(), json::dump(entry)});
    }
    if (!m_db->apply(changes))
        return false;
    m_unsaved.clear();
    for (Json &entry : entries)
        m_queues.outbox.append(std::move(entry));
    m_outboxRows.append(rows);
    Q_EMIT changed();
    return true;
}

// Takes the head out of both lists and notes the deletion of its row; nothing is written until
// save(). The queue must not be empty.
Json Outbox::takeHead()
{
    m_unsaved.append({OutboxDb::Change::Op::DeleteOutbox, m_outboxRows.takeFirst()});
    return m_queues.outbox.takeFirst();
}

// Notes the head's present content for its row. Call it after changing the head in place, and
// save() afterwards.
void Outbox::rewriteHead()
{
    m_unsaved.append(
        {OutboxDb::Change::Op::UpdateOutbox, m_outboxRows.first(), json::dump(m_queues.outbox.first())});
}

// Keeps the newest kDeliveredKept ids in memory, cutting the surplus from the front, where the
// oldest are.
void Outbox::rememberDelivered(const QString &clientUuid)
{
    m_queues.delivered.append(clientUuid);
    if (m_queues.delivered.size() > kDeliveredKept)
        m_queues.delivered.remove(0, m_queues.delivered.size() - kDeliveredKept);
    m_unsaved.append({OutboxDb::Change::Op::AddDelivered, 0, clientUuid.toUtf8()});
}

bool Outbox::holdsShiftChange() const
{
    return std::any_of(m_queues.outbox.cbegin(), m_queues.outbox.cend(), isShiftEntry);
}

// The ids in queue order; an entry whose clientUuid is missing or null is left out.
QStringList Outbox::queuedIds() const
{
    QStringList ids;
    for (const Json &entry : m_queues.outbox) {
        const auto it = entry.find("clientUuid");
        if (it != entry.end() && !it->is_null())
            ids.append(json::toText(*it));
    }
    return ids;
}

// ---- enqueue -------------------------------------------------------------------------

bool Outbox::enqueueOrder(Json entry)
{
    if (!append(std::move(entry)))
        return false;
    // Not awaited: the result tells that the entry is kept on the device, not that the service
    // took it. If a run is already going, this call joins it, and its loop reaches the new entry
    // at the tail.
    replay();
    return true;
}

bool Outbox::enqueueItemsStatus(QString orderId, QStringList itemIds, QString status)
{
    return enqueueOrder(outbox::itemsStatus(orderId, itemIds, status));
}

bool Outbox::enqueueOrderStatus(QString orderId, QString status, std::optional<QString> userId)
{
    return enqueueOrder(outbox::orderStatus(orderId, status, userId));
}

bool Outbox::enqueuePrecheck(QString orderId)
{
    return enqueueOrder(outbox::precheck(orderId));
}

bool Outbox::enqueueCloseTab(outbox::CloseTab op)
{
    return enqueueOrder(outbox::closeTab(op));
}

bool Outbox::enqueueCashOp(QString shiftId, Json body)
{
    return enqueueOrder(outbox::cashOp(shiftId, body));
}

bool Outbox::enqueueCancelOrder(QString orderRef, QString reason, std::optional<QString> tableId,
                                qint64 total)
{
    return enqueueOrder(outbox::cancelOrder(orderRef, reason, tableId, total));
}

bool Outbox::enqueueFireCourse(outbox::FireCourse op)
{
    return enqueueOrder(outbox::fireCourse(op));
}

bool Outbox::enqueuePayGuest(outbox::PayGuest op)
{
    return enqueueOrder(outbox::payGuest(op));
}

bool Outbox::enqueueMerge(outbox::Merge op)
{
    return enqueueOrder(outbox::merge(op));
}

bool Outbox::enqueueMoveItem(outbox::MoveItem op)
{
    return enqueueOrder(outbox::moveItem(op));
}

bool Outbox::enqueueRefund(outbox::Refund op)
{
    return enqueueOrder(outbox::refund(op));
}

// ---- views and edits -------------------------------------------------------------------

QList<Json> Outbox::pending() const
{
    QList<Json> money;
    for (const Json &entry : m_queues.outbox) {
        if (outbox::isMoney(entry))
            money.append(entry);
    }
    return money;
}

// Counts by the same test as pending(), without copying the entries.
int Outbox::pendingCount() const
{
    int count = 0;
    for (const Json &entry : m_queues.outbox)
        count += outbox::isMoney(entry) ? 1 : 0;
    return count;
}

void Outbox::dismissRejected(const QString &clientUuid)
{
    const qsizetype at = indexOfUuid(m_queues.rejected, clientUuid);
    if (at < 0)
        return;
    m_queues.rejected.removeAt(at);
    // The row number leaves at the same index as the entry, which keeps the two lists aligned.
    m_unsaved.append({OutboxDb::Change::Op::DeleteRejected, m_rejectedRows.takeAt(at)});
    save();
    Q_EMIT changed();
}

// Moves the entry to the end of the outbox, not to its former place: with A and B queued, a
// retried X is sent after both. An unknown id changes nothing.
void Outbox::retryRejected(const QString &clientUuid)
{
    const qsizetype at = indexOfUuid(m_queues.rejected, clientUuid);
    if (at < 0)
        return;
    Json entry = m_queues.rejected.takeAt(at);
    // The deletion here and the insertion below go out in one save(), so the entry's move between
    // the two tables is written together.
    m_unsaved.append({OutboxDb::Change::Op::DeleteRejected, m_rejectedRows.takeAt(at)});
    entry.erase("_error");
    entry.erase("_rejectedAt");
    // It keeps its clientUuid (the service may have half-seen it) and any
    // _waitSince, so a further waiting code rejects it again at once.
    const qint64 row = newRow();
    m_unsaved.append({OutboxDb::Change::Op::InsertOutbox, row, json::dump(entry)});
    m_queues.outbox.append(std::move(entry));
    m_outboxRows.append(row);
    save();
    Q_EMIT changed();
    replay();
}

// ---- replay --------------------------------------------------------------------------

void Outbox::rejectHead(Json head, const QString &error)
{
    // The orders board acts on a rejected entry by its clientUuid; one that
    // came without (a malformed entry, never sent) gets one of its own.
    if (!outbox::clientUuidOf(head))
        head["clientUuid"] = newUuid();
    head["_error"] = error;
    head["_rejectedAt"] = localNow();
    const qint64 row = newRow();
    m_unsaved.append({OutboxDb::Change::Op::InsertRejected, row, json::dump(head)});
    m_queues.rejected.append(std::move(head));
    m_rejectedRows.append(row);
}

void Outbox::pushToMainTill()
{
    // Not awaited: the main till replays the copy in its turn, and this run
    // stops whatever it answers.
    if (LanHub *hub = m_store.lanHub())
        hub->pushPending(m_queues.outbox);
}

bool Outbox::flushing() const
{
    // A run of an earlier epoch does not count, even while it still waits for its answer.
    return m_flushing && m_replayEpoch == m_store.epoch();
}

// Starts a run, or joins the one under way and completes with it. Without a location or with an
// empty outbox it returns at once.
QCoro::Task<> Outbox::replay()
{
    // A run left over from a store state that is gone stops by itself at its
    // next answer; it must not hold up the new state's outbox.
    if (m_replayFlight.isRunning() && m_replayEpoch != m_store.epoch())
        m_replayFlight.abandon();
    if (!m_replayFlight.isRunning()) {
        if (!m_store.locationId() || m_queues.outbox.isEmpty())
            co_return;
        // Set before the run starts, since flushing() and the check above compare it with the
        // store's epoch.
        m_replayEpoch = m_store.epoch();
    }
    auto landed = m_replayFlight.run([this] { return runReplay(); });
    co_await std::move(landed);
}

QCoro::Task<bool> Outbox::runReplay()
{
    if (!m_store.locationId())
        co_return false;
    // The object can be destroyed while a request is under way or by a slot of changed(); this
    // pointer tells, and is checked before members are used again.
    QPointer<Outbox> self(this);
    const quint64 epoch = m_store.epoch();
    const QString locationId = *m_store.locationId();
    // Numbers this run, so that an abandoned one can tell at its end that a newer one has taken
    // over.
    const quint64 run = ++m_replayRun;
    const bool onlineBefore = m_store.online();
    m_flushing = true;

    int deliveries = 0;
    bool shiftDelivered = false;
    bool unsaved = false; // deliveries not yet written to the device
    qint64 savedAt = Clock::instance().monotonicMs();
    const auto saveNow = [&] {
        save();
        unsaved = false;
        savedAt = Clock::instance().monotonicMs();
    };

    while (!m_queues.outbox.isEmpty()) {
        // A copy, because the queue may change during the request. It is also what the head is
        // compared with afterwards.
        const Json head = m_queues.outbox.first();

        outbox::ReplayCall call;
        try {
            call = outbox::replayCallFor(head);
        } catch (const outbox::MalformedEntry &e) {
            // An entry no request can be built from would block everything behind it, so it goes
            // to the rejected list and the run carries on.
            takeHead();
            rejectHead(head, QStringLiteral("malformed: ") + QString::fromUtf8(e.what()));
            saveNow();
            continue;
        }

        enum class Answer { Delivered, Refused, None };
        // Stays None when anything but ApiRejected is thrown, so every other failure counts as no
        // answer and leaves the entry queued.
        Answer answer = Answer::None;
        std::optional<ApiRejected> refusal;
        try {
            co_await deliver(locationId, call);
            answer = Answer::Delivered;
        } catch (const ApiRejected &r) {
            refusal = r;
            answer = Answer::Refused;
        } catch (const std::exception &e) {
            qCDebug(lcSync).noquote() << "Outbox: no answer:" << e.what();
        }
        if (!self)
            co_return false;
        // Cleared or restarted meanwhile: the lists are not the ones we read.
        if (m_store.epoch() != epoch || m_queues.outbox.isEmpty() || m_queues.outbox.first() != head)
            break;

        if (answer == Answer::Delivered) {
            takeHead();
            if (const auto uuid = outbox::clientUuidOf(head))
                rememberDelivered(*uuid);
            // Comes right after the entry leaves the outbox and before changed() fires, so the
            // feed can keep a status or cancellation laid over without a gap.
            m_store.feed().entryDelivered(head);
            m_store.m_online = true;
            ++deliveries;
            shiftDelivered = shiftDelivered || isShiftEntry(head);
            unsaved = true;
            // Groups the writes of a fast run: deliveries less than kDeliveryPersistMs after the
            // last save wait for a later one or for the end of the run. Until then the device
            // still holds them as queued.
            if (Clock::instance().monotonicMs() - savedAt >= kDeliveryPersistMs)
                saveNow();
            continue;
        }

        if (answer == Answer::None) {
            // The head stays first and the run ends, since sending later entries ahead of it would
            // break their order.
            m_store.m_online = false;
            pushToMainTill();
            break;
        }

        if (holdsTheRun(refusal->status())) {
            pushToMainTill();
            break;
        }

        // The first waiting code stamps the head and stops the run. Later runs find the stamp and
        // leave it, so the age counts from the first refusal; once it exceeds kLongestWaitMs, the
        // same code falls through to the final refusal below.
        if (isWaitingCode(refusal->code()) && !waitedTooLong(head)) {
            // A stamp that does not read would never age: it is renewed.
            if (!waitSince(head)) {
                m_queues.outbox.first()["_waitSince"] = localNow();
                rewriteHead();
                saveNow();
            }
            pushToMainTill();
            break;
        }

        // A final refusal.
        takeHead();
        // Some entries are dropped without a trace when refused; the others go to the rejected
        // list, where they can be retried or dismissed.
        if (!outbox::droppedWhenRefused(head)) {
            rejectHead(head, refusal->text());
            if (refusal->status() == 409)
                m_store.sync(); // not awaited: the service's state differs from ours
        }
        saveNow();
    }

    // Writes the deliveries the time limit held back, unless the store has moved on to another
    // state.
    if (unsaved && m_store.epoch() == epoch)
        saveNow();
    // If run 4 was abandoned and run 5 has started, run 4 ends here with m_replayRun at 5 and must
    // leave the flag to run 5.
    if (m_replayRun == run)
        m_flushing = false;
    // Fires even when nothing was delivered, because flushing() and the wait stamp may have
    // changed.
    Q_EMIT changed();
    if (!self)
        co_return false;
    // Compared with the value at the start, so listeners of the store hear once per run at most
    // about going online or offline, however many entries were sent.
    if (m_store.online() != onlineBefore)
        Q_EMIT m_store.changed();
    if (!self || m_store.epoch() != epoch)
        co_return false;
    // One refresh for the whole run, not awaited. Each entryDelivered() above has already marked
    // earlier reads as too old, so the refresh asks anew instead of sharing one of them.
    if (deliveries > 0) {
        m_store.feed().refreshAll();
        // The till must not act on a shift that is no longer the service's;
        // while another shift change still waits, the service is behind us.
        if (shiftDelivered && !holdsShiftChange())
            m_store.shift().refetch();
    }
    co_return true;
}

} // namespace velk::sync
