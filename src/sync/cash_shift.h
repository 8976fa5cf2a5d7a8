#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::core {
struct RosterUser;
} // namespace velk::core

namespace velk::sync {

class OfflineStore;

// The open cash shift of the store's location as the till knows it: the
// service's answer, or a shift opened on this till while the service could
// not be reached (an "off_" id whose opening waits in the outbox).
//
// Reached as OfflineStore::shift(). changed() fires only when the shift held
// changes; the till, the shift screens and the PIN screen's shift notice
// listen here.
class CashShift : public QObject
{
    Q_OBJECT
public:
    explicit CashShift(OfflineStore &store);

    // The shift object; none while no shift is open.
    const std::optional<Json> &current() const { return m_shift; }
    std::optional<QString> id() const;
    std::optional<QDateTime> openedAt() const; // local time
    std::optional<QString> managerName() const;
    std::optional<QString> receiptCashierMode() const;
    // The shift's receipt cashier when it names one, else the user.
    QString receiptCashierName(const RosterUser &user) const;

    // Receipt numbers of this device and location: one counter for the open
    // shift, kept on the device so that a restart continues it and a new
    // shift starts again at 1. nextReceiptNumber() is the number the next
    // receipt would get (1 without a shift); takeReceiptNumber() gives it to
    // a receipt of the shift `shiftId` and stores the count before it
    // returns, so a number once printed is not given again in that shift.
    int nextReceiptNumber() const;
    int takeReceiptNumber(const QString &shiftId);

    // With a shift open: stores a copy with the cashier mode and name set.
    void setReceiptCashier(const std::optional<QString> &mode, const std::optional<QString> &name);
    // Makes the object (or none) the shift and stores or removes it;
    // notifies when it differs from the one held.
    void set(std::optional<Json> shift);

    // Opens the cash shift on the service and makes its answer the shift.
    // Raises the service's refusal (any status but 2xx) and network failures.
    QCoro::Task<> open(QString openedById, qint64 openingCash);
    // As open; when the service gives no answer and the location works
    // offline, opens the shift on this till instead and gives true. When
    // that opening cannot be stored either, the network failure is raised.
    QCoro::Task<bool> openOrQueue(RosterUser user, qint64 openingCash);
    // A shift with an "off_" id, current at once; its opening is queued.
    // False, and no shift, when the opening could not be stored.
    bool openOffline(const RosterUser &user, qint64 openingCash);
    // Queues the closing and drops the shift at once. False, and the shift
    // stays, when the closing could not be stored. `clientUuid` is the one
    // the direct closing sent, when it was tried first.
    bool closeOffline(QString shiftId, qint64 countedCash, QString closedById, QString clientUuid);
    void markClosed();

    // Asks the service for its open shift and takes the answer, unless a
    // shift change was queued meanwhile. Never fails (the next sync tries).
    QCoro::Task<> refetch();

Q_SIGNALS:
    void changed();

private:
    friend class OfflineStore; // start and clear replace the shift

    void restore(std::optional<Json> shift) { m_shift = std::move(shift); }
    // The last number given in the shift; 0 when none was.
    int lastReceiptNumber(const QString &shiftId) const;

    OfflineStore &m_store;
    std::optional<Json> m_shift;
};

} // namespace velk::sync
