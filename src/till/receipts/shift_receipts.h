#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace velk::i18n {
struct ToolsL;
} // namespace velk::i18n

namespace velk::till {

// What the shift receipts screen shows, apart from its widgets: the rows of
// one shift newest first (none while nothing is loaded), the failure of the
// last load, and the shift chosen instead of the open one. A load is a
// ticket; its cache reads and its end change the rows only while it is the
// latest load, so a slow load cannot fill another shift's list.
class ShiftReceipts
{
public:
    enum class Failure { None, NoShift, Offline, Refused };

    struct Ticket
    {
        QString shiftId;
        quint64 load = 0;
        // The list cache's name for the shift's rows.
        QString cacheName() const { return QStringLiteral("receipts.") + shiftId; }
    };

    // The shift shown: the chosen one, else the open one.
    std::optional<QString> shownShift(const std::optional<QString> &openShift) const;
    // Starts a load of the shown shift; without one, the NoShift failure
    // and no ticket.
    std::optional<Ticket> beginLoad(const std::optional<QString> &openShift);
    // The cache's list (service order, oldest first) as the rows; nothing
    // for a stale ticket or no list. Clears the failure.
    void showCached(const Ticket &ticket, const std::optional<QList<Json>> &cached);
    // The refresh has ended: the cache read again becomes the rows; when
    // the refresh failed and nothing is cached, its failure shows instead.
    void finishLoad(const Ticket &ticket, const std::optional<QList<Json>> &cached,
                    std::exception_ptr failure);

    // The shift's list (service order) as the rows, when that shift is the
    // one shown: a refund queued without the service lowered a row of it.
    void showRows(const QString &shiftId, const std::optional<QString> &openShift,
                  const QList<Json> &serviceOrder);

    // Another shift shown instead of the open one; its rows start empty.
    void choose(const QString &shiftId);
    // The back button: true when the screen closes (the open shift was
    // shown); else back to the open shift, its rows to load.
    bool back();

    const std::optional<QList<Json>> &rows() const { return m_rows; }
    Failure failure() const { return m_failure; }
    const std::optional<QString> &chosenShift() const { return m_chosen; }
    // The failure in the given texts (they follow the interface language).
    QString failureText(const ToolsL &t) const;
    // The failure page offers a retry unless there is no shift to load.
    bool offersRetry() const { return m_failure != Failure::NoShift; }
    // The text of an empty list: of the open shift, or of a chosen one.
    QString emptyText(const ToolsL &t) const;

    // A row's shown time, local "HH:mm"; none when `createdAt` is absent or
    // does not read.
    static std::optional<QString> rowTime(const Json &row);
    // A shift of the history as the chooser shows it: the local opening
    // time, and " – " and the local closing time when it closed; empty when
    // the opening time does not read.
    static QString shiftPeriod(const Json &shift);
    // The history's shift without a closing time is the open one.
    static bool isOpenShift(const Json &shift);
    // The rows with the order's refundable `total` lowered by `amount`
    // (absent counts as 0), for a refund queued without the service.
    static QList<Json> lowered(QList<Json> rows, const QString &orderId, qint64 amount);

private:
    bool current(const Ticket &ticket) const { return ticket.load == m_load; }

    std::optional<QList<Json>> m_rows;
    Failure m_failure = Failure::None;
    QString m_refusal;
    std::optional<QString> m_chosen;
    quint64 m_load = 0;
};

} // namespace velk::till
