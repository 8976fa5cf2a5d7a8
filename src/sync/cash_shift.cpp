/*
 * Holds the open cash shift as one optional JSON object and keeps the stored copy in step with it.
 * Service answers, shifts opened offline, closings and cashier edits end in set(), which stores
 * the object and signals a real difference. After waiting for the service, open() and refetch()
 * check that this object still lives and that the store's epoch is unchanged before they take the
 * answer. Receipt numbers come from a separate stored counter tied to a shift id.
 */
#include "sync/cash_shift.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "core/service/api_rejected.h"
#include "core/service/shift_requests.h"
#include "core/service/wire_time.h"
#include "core/uuid.h"
#include "platform/clock.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "sync/store_storage.h"

#include <QPointer>

#include <algorithm>

namespace velk::sync {

namespace {

std::optional<QString> shiftText(const std::optional<Json> &object, const char *key)
{
    if (!object || !object->is_object())
        return std::nullopt;
    const auto it = object->find(key);
    if (it == object->end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

CashShift::CashShift(OfflineStore &store)
    : m_store(store)
{}

std::optional<QString> CashShift::id() const
{
    if (!m_shift || !m_shift->is_object())
        return std::nullopt;
    const auto it = m_shift->find("id");
    if (it == m_shift->end() || it->is_null())
        return std::nullopt;
    return json::toText(*it);
}

std::optional<QDateTime> CashShift::openedAt() const
{
    const auto text = shiftText(m_shift, "openedAt");
    if (!text)
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at.toLocalTime();
}

std::optional<QString> CashShift::managerName() const
{
    return shiftText(m_shift, "openedByName");
}

std::optional<QString> CashShift::receiptCashierMode() const
{
    return shiftText(m_shift, "receiptCashierMode");
}

QString CashShift::receiptCashierName(const RosterUser &user) const
{
    const auto name = shiftText(m_shift, "receiptCashierName");
    // A shift opened offline has no receipt cashier fields, so the user's name is used; an empty
    // name falls back the same way.
    return name && !name->isEmpty() ? *name : user.name;
}

int CashShift::lastReceiptNumber(const QString &shiftId) const
{
    const auto st = m_store.storage();
    const std::optional<Json> counter = st ? st->readReceiptCounter() : std::nullopt;
    // A counter left by another shift, or one without a text id, counts as no numbers given, so a
    // new shift starts at 1.
    if (!counter || shiftText(counter, "shiftId") != shiftId)
        return 0;
    const auto last = counter->find("last");
    // A missing or non-integer count gives 0 and a negative one is raised to 0, so the next number
    // is at least 1.
    return last != counter->end() && last->is_number_integer() ? std::max(0, last->get<int>()) : 0;
}

int CashShift::nextReceiptNumber() const
{
    const std::optional<QString> shiftId = id();
    return shiftId ? lastReceiptNumber(*shiftId) + 1 : 1;
}

int CashShift::takeReceiptNumber(const QString &shiftId)
{
    // With 7 stored for this shift the receipt gets 8 and 8 is stored; with 7 stored for another
    // shift it gets 1, and the counter now belongs to this shift.
    const int number = lastReceiptNumber(shiftId) + 1;
    if (const auto st = m_store.storage())
        st->writeReceiptCounter(Json{{"shiftId", shiftId.toStdString()}, {"last", number}});
    return number;
}

void CashShift::setReceiptCashier(const std::optional<QString> &mode, const std::optional<QString> &name)
{
    if (!m_shift)
        return;
    // Edited as a copy: changing m_shift directly would leave set() no difference to find, and
    // changed() would not fire.
    Json shift = *m_shift;
    shift["receiptCashierMode"] = mode ? Json(*mode) : Json();
    shift["receiptCashierName"] = name ? Json(*name) : Json();
    set(std::move(shift));
}

void CashShift::set(std::optional<Json> shift)
{
    // Compared before the move, which replaces the old shift. Storage is written even without a
    // difference, and the signal comes last so that listeners read the new shift.
    const bool differs = shift != m_shift;
    m_shift = std::move(shift);
    if (const auto st = m_store.storage())
        st->writeShift(m_shift);
    if (differs)
        Q_EMIT changed();
}

QCoro::Task<> CashShift::open(QString openedById, qint64 openingCash)
{
    if (!m_store.locationId())
        throw RequestFailure(QStringLiteral("shift: no location"));
    QPointer<CashShift> self(this);
    const quint64 epoch = m_store.epoch();
    const Json answer = co_await ShiftRequests(*m_store.locationId()).openShift(openingCash, openedById);
    // The object may be gone after the wait, so self is tested before m_store is touched. An
    // answer asked for under another epoch is dropped.
    if (!self || m_store.epoch() != epoch)
        co_return;
    Json shift = Json::object();
    // A field the answer lacks is held as null, which the getters read as none.
    for (const char *key : {"id", "openedAt", "openedByName", "receiptCashierMode", "receiptCashierName"}) {
        const auto it = answer.find(key);
        shift[key] = it == answer.end() ? Json() : *it;
    }
    set(std::move(shift));
}

QCoro::Task<bool> CashShift::openOrQueue(RosterUser user, qint64 openingCash)
{
    QPointer<CashShift> self(this);
    std::exception_ptr failure;
    try {
        co_await open(user.id, openingCash);
        co_return false;
    } catch (const ApiRejected &) {
        // A refusal is an answer from the service, so it goes to the caller and is not queued as
        // an offline opening.
        throw;
    } catch (const std::exception &) {
        // Kept so that the caller gets the original failure if the opening cannot be queued below.
        failure = std::current_exception();
    }
    if (!self)
        std::rethrow_exception(failure);
    const auto menu = m_store.menu();
    if (!menu || !menu->capabilities.offlineOps)
        std::rethrow_exception(failure);
    if (!openOffline(user, openingCash))
        std::rethrow_exception(failure); // neither opened nor queued
    co_return true;
}

// The queued change comes first: a shift the service will never hear of
// must not show as open (or closed) on the till.
bool CashShift::openOffline(const RosterUser &user, qint64 openingCash)
{
    const QString id = QStringLiteral("off_") + newUuid();
    // Read once, so that the queued entry and the shift held carry the same opening time.
    const QString openedAt = wire::utcIso(Clock::instance().now());
    if (!m_store.outbox().enqueueOrder(
            outbox::openShift(id, m_store.locationId().value_or(QString()), user.id, openingCash, openedAt)))
        return false;
    set(Json{{"id", id}, {"openedAt", openedAt}, {"openedByName", user.name}, {"offline", true}});
    return true;
}

bool CashShift::closeOffline(QString shiftId, qint64 countedCash, QString closedById, QString clientUuid)
{
    if (!m_store.outbox().enqueueOrder(outbox::closeShift(shiftId, countedCash, closedById,
                                                          wire::utcIso(Clock::instance().now()), clientUuid)))
        return false;
    // Reached only once the closing is queued; it stores the absence of a shift and notifies.
    markClosed();
    return true;
}

void CashShift::markClosed()
{
    set(std::nullopt);
}

QCoro::Task<> CashShift::refetch()
{
    if (!m_store.locationId())
        co_return;
    QPointer<CashShift> self(this);
    const quint64 epoch = m_store.epoch();
    try {
        std::optional<Json> shift = co_await ShiftRequests(*m_store.locationId()).fetchOpenShift();
        if (!self || m_store.epoch() != epoch)
            co_return;
        // A shift change queued while we asked makes the answer stale.
        if (m_store.outbox().holdsShiftChange())
            co_return;
        set(std::move(shift));
    } catch (const std::exception &) {
        // The next sync brings it.
    }
}

} // namespace velk::sync
