// The outbox side of the offline store: building entries, the offline shift,
// the pending and rejected views, and the replay that sends the outbox to the
// service.

#include "core/menu.h"
#include "core/api_rejected.h"
#include "core/order_requests.h"
#include "core/shift_requests.h"
#include "core/uuid.h"
#include "core/roster_user.h"
#include "core/wire_time.h"
#include "platform/clock.h"
#include "sync/offline_store.h"

#include <QDebug>

#include <algorithm>

namespace {

// Sends the entry's request; raises exactly what the service client raises.
QCoro::Task<> deliver(QString locationId, outbox::ReplayCall call)
{
    using Via = outbox::ReplayCall::Via;
    const ServiceClient client(locationId);
    switch (call.via) {
    case Via::Order:
        co_await OrderRequests(client).postOrder(call.body);
        break;
    case Via::Cash:
        co_await ShiftRequests(client).postCashOp(call.shiftId, call.body);
        break;
    case Via::ItemsStatus:
        co_await OrderRequests(client).setItemsStatus(call.orderId, call.itemIds, call.status, call.clientUuid);
        break;
    case Via::OrderStatus:
        co_await OrderRequests(client).setOrderStatus(call.orderId, call.status, call.userId, std::nullopt, call.clientUuid);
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
    return status == 401 || status == 408 || status == 426 || status == 429;
}

// Codes with which the service asks the entry to wait for another one.
bool isWaitingCode(const std::optional<QString> &code)
{
    return code &&
           (*code == u"order_not_synced" || *code == u"shift_not_synced" || *code == u"op_in_progress");
}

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

bool waitedTooLong(const Json &entry)
{
    const auto since = waitSince(entry);
    return since && since->msecsTo(Clock::instance().now()) > OfflineStore::kLongestWaitMs;
}

bool isShiftEntry(const Json &entry)
{
    const auto kind = outbox::kindOf(entry);
    return kind && (*kind == QLatin1String(outbox::kind::openShift) ||
                    *kind == QLatin1String(outbox::kind::closeShift));
}

qsizetype indexOfUuid(const QList<Json> &list, const QString &clientUuid)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (outbox::clientUuidOf(list[i]) == clientUuid)
            return i;
    }
    return -1;
}

} // namespace

// ---- enqueue -------------------------------------------------------------------------

bool OfflineStore::enqueueOrder(Json entry)
{
    const bool stored = appendToOutbox(std::move(entry));
    replayOutbox();
    return stored;
}

bool OfflineStore::enqueueItemsStatus(QString orderId, QStringList itemIds, QString status)
{
    return enqueueOrder(outbox::itemsStatus(orderId, itemIds, status));
}

bool OfflineStore::enqueueOrderStatus(QString orderId, QString status, std::optional<QString> userId)
{
    return enqueueOrder(outbox::orderStatus(orderId, status, userId));
}

bool OfflineStore::enqueuePrecheck(QString orderId)
{
    return enqueueOrder(outbox::precheck(orderId));
}

bool OfflineStore::enqueueCloseTab(outbox::CloseTab op)
{
    return enqueueOrder(outbox::closeTab(op));
}

bool OfflineStore::enqueueCashOp(QString shiftId, Json body)
{
    return enqueueOrder(outbox::cashOp(shiftId, body));
}

bool OfflineStore::enqueueCancelOrder(QString orderRef, QString reason, std::optional<QString> tableId,
                                      qint64 total)
{
    return enqueueOrder(outbox::cancelOrder(orderRef, reason, tableId, total));
}

bool OfflineStore::enqueueFireCourse(outbox::FireCourse op)
{
    return enqueueOrder(outbox::fireCourse(op));
}

bool OfflineStore::enqueuePayGuest(outbox::PayGuest op)
{
    return enqueueOrder(outbox::payGuest(op));
}

bool OfflineStore::enqueueMerge(outbox::Merge op)
{
    return enqueueOrder(outbox::merge(op));
}

bool OfflineStore::enqueueMoveItem(outbox::MoveItem op)
{
    return enqueueOrder(outbox::moveItem(op));
}

bool OfflineStore::enqueueRefund(outbox::Refund op)
{
    return enqueueOrder(outbox::refund(op));
}

// ---- the cash shift --------------------------------------------------------------------

QCoro::Task<> OfflineStore::openShift(QString openedById, qint64 openingCash)
{
    if (!m_locationId)
        throw RequestFailure(QStringLiteral("shift: no location"));
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    const Json answer = co_await ShiftRequests(*m_locationId).openShift(openingCash, openedById);
    if (!self || m_epoch != epoch)
        co_return;
    Json shift = Json::object();
    for (const char *key : {"id", "openedAt", "openedByName", "receiptCashierMode", "receiptCashierName"}) {
        const auto it = answer.find(key);
        shift[key] = it == answer.end() ? Json() : *it;
    }
    setShift(std::move(shift));
}

QCoro::Task<bool> OfflineStore::openShiftOrQueue(RosterUser user, qint64 openingCash)
{
    QPointer<OfflineStore> self(this);
    std::exception_ptr failure;
    try {
        co_await openShift(user.id, openingCash);
        co_return false;
    } catch (const ApiRejected &) {
        throw;
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    if (!self || !m_menu || !m_menu->capabilities.offlineOps)
        std::rethrow_exception(failure);
    openShiftOffline(user, openingCash);
    co_return true;
}

void OfflineStore::openShiftOffline(const RosterUser &user, qint64 openingCash)
{
    const QString id = QStringLiteral("off_") + newUuid();
    const QString openedAt = wire::utcIso(Clock::instance().now());
    setShift(Json{{"id", id}, {"openedAt", openedAt}, {"openedByName", user.name}, {"offline", true}});
    enqueueOrder(outbox::openShift(id, m_locationId.value_or(QString()), user.id, openingCash, openedAt));
}

void OfflineStore::closeShiftOffline(QString shiftId, qint64 countedCash, QString closedById)
{
    enqueueOrder(outbox::closeShift(shiftId, countedCash, closedById, wire::utcIso(Clock::instance().now())));
    markShiftClosed();
}

void OfflineStore::markShiftClosed()
{
    setShift(std::nullopt);
}

// ---- views and edits -------------------------------------------------------------------

QList<Json> OfflineStore::pending() const
{
    QList<Json> money;
    for (const Json &entry : m_queues.outbox) {
        if (outbox::isMoney(entry))
            money.append(entry);
    }
    return money;
}

int OfflineStore::pendingCount() const
{
    int count = 0;
    for (const Json &entry : m_queues.outbox)
        count += outbox::isMoney(entry) ? 1 : 0;
    return count;
}

void OfflineStore::dismissRejected(const QString &clientUuid)
{
    const qsizetype at = indexOfUuid(m_queues.rejected, clientUuid);
    if (at < 0)
        return;
    m_queues.rejected.removeAt(at);
    persistQueues();
    Q_EMIT changed();
}

void OfflineStore::retryRejected(const QString &clientUuid)
{
    const qsizetype at = indexOfUuid(m_queues.rejected, clientUuid);
    if (at < 0)
        return;
    Json entry = m_queues.rejected.takeAt(at);
    entry.erase("_error");
    entry.erase("_rejectedAt");
    // It keeps its clientUuid (the service may have half-seen it) and any
    // _waitSince, so a further waiting code rejects it again at once.
    m_queues.outbox.append(std::move(entry));
    persistQueues();
    Q_EMIT changed();
    replayOutbox();
}

void OfflineStore::removeOrder(const QString &id)
{
    const std::string wanted = id.toStdString();
    m_orders.removeIf([&](const Json &order) {
        const auto it = order.find("id");
        return it != order.end() && it->is_string() && it->get_ref<const std::string &>() == wanted;
    });
    Q_EMIT changed();
}

void OfflineStore::setStopped(const QString &productId, bool stopped)
{
    if (!m_menu)
        return;
    m_menu->stopListProductIds.removeAll(productId);
    if (stopped)
        m_menu->stopListProductIds.append(productId);
    Q_EMIT changed();
}

// ---- replay --------------------------------------------------------------------------

void OfflineStore::rejectHead(Json head, const QString &error)
{
    // The orders board acts on a rejected entry by its clientUuid; one that
    // came without (a malformed entry, never sent) gets one of its own.
    if (!outbox::clientUuidOf(head))
        head["clientUuid"] = newUuid();
    head["_error"] = error;
    head["_rejectedAt"] = localNow();
    m_queues.rejected.append(std::move(head));
}

QCoro::Task<> OfflineStore::replayOutbox()
{
    // A run left over from a store state that is gone stops by itself at its
    // next answer; it must not hold up the new state's outbox.
    if (m_replayFlight.isRunning() && m_replayEpoch != m_epoch)
        m_replayFlight.abandon();
    if (!m_replayFlight.isRunning()) {
        if (!m_locationId || m_queues.outbox.isEmpty())
            co_return;
        m_replayEpoch = m_epoch;
    }
    auto landed = m_replayFlight.run([this] { return runReplay(); });
    co_await std::move(landed);
}

QCoro::Task<bool> OfflineStore::runReplay()
{
    if (!m_locationId)
        co_return false;
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    const QString locationId = *m_locationId;
    const quint64 run = ++m_replayRun;
    m_flushing = true;

    int deliveries = 0;
    bool shiftDelivered = false;
    bool unsaved = false; // deliveries not yet written to the device
    qint64 savedAt = Clock::instance().monotonicMs();
    const auto save = [&] {
        persistQueues();
        unsaved = false;
        savedAt = Clock::instance().monotonicMs();
    };

    while (!m_queues.outbox.isEmpty()) {
        const Json head = m_queues.outbox.first();

        outbox::ReplayCall call;
        try {
            call = outbox::replayCallFor(head);
        } catch (const outbox::MalformedEntry &e) {
            m_queues.outbox.removeFirst();
            rejectHead(head, QStringLiteral("malformed: ") + QString::fromUtf8(e.what()));
            save();
            continue;
        }

        enum class Answer { Delivered, Refused, None };
        Answer answer = Answer::None;
        std::optional<ApiRejected> refusal;
        try {
            co_await deliver(locationId, call);
            answer = Answer::Delivered;
        } catch (const ApiRejected &r) {
            refusal = r;
            answer = Answer::Refused;
        } catch (const std::exception &e) {
            qDebug().noquote() << "Outbox: no answer:" << e.what();
        }
        if (!self)
            co_return false;
        // Cleared or restarted meanwhile: the lists are not the ones we read.
        if (m_epoch != epoch || m_queues.outbox.isEmpty() || m_queues.outbox.first() != head)
            break;

        if (answer == Answer::Delivered) {
            m_queues.outbox.removeFirst();
            if (const auto uuid = outbox::clientUuidOf(head)) {
                m_queues.delivered.append(*uuid);
                if (m_queues.delivered.size() > kDeliveredKept)
                    m_queues.delivered.remove(0, m_queues.delivered.size() - kDeliveredKept);
            }
            m_online = true;
            ++deliveries;
            shiftDelivered = shiftDelivered || isShiftEntry(head);
            unsaved = true;
            if (Clock::instance().monotonicMs() - savedAt >= kDeliveryPersistMs)
                save();
            continue;
        }

        if (answer == Answer::None) {
            m_online = false;
            // (The main till gets a copy of the outbox here once the store has a LAN hub.)
            break;
        }

        if (holdsTheRun(refusal->status()))
            break; // (copy to the main till, as above)

        if (isWaitingCode(refusal->code()) && !waitedTooLong(head)) {
            // A stamp that does not read would never age: it is renewed.
            if (!waitSince(head)) {
                m_queues.outbox.first()["_waitSince"] = localNow();
                save();
            }
            break; // (copy to the main till, as above)
        }

        // A final refusal.
        m_queues.outbox.removeFirst();
        if (!outbox::droppedWhenRefused(head)) {
            rejectHead(head, refusal->text());
            if (refusal->status() == 409)
                sync(); // not awaited: the service's state differs from ours
        }
        save();
    }

    if (unsaved && m_epoch == epoch)
        save();
    if (m_replayRun == run)
        m_flushing = false;
    Q_EMIT changed();
    if (!self || m_epoch != epoch)
        co_return false;
    if (deliveries > 0) {
        refreshOrdersAndTables();
        // The till must not act on a shift that is no longer the service's;
        // while another shift change still waits, the service is behind us.
        if (shiftDelivered && std::none_of(m_queues.outbox.cbegin(), m_queues.outbox.cend(), isShiftEntry))
            refetchShift();
    }
    co_return true;
}

QCoro::Task<> OfflineStore::refetchShift()
{
    if (!m_locationId)
        co_return;
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    try {
        std::optional<Json> shift = co_await ShiftRequests(*m_locationId).fetchOpenShift();
        if (!self || m_epoch != epoch)
            co_return;
        // A shift change queued while we asked makes the answer stale.
        if (std::any_of(m_queues.outbox.cbegin(), m_queues.outbox.cend(), isShiftEntry))
            co_return;
        setShift(std::move(shift));
    } catch (const std::exception &) {
        // The next sync brings it.
    }
}
