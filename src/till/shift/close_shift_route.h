#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::core {
struct Menu;
struct TableFloorSummary;
} // namespace velk::core

namespace velk::till {

// Which way a closing of the cash shift goes, once the outbox has been
// replayed: refused while money entries wait and the location works online
// only; straight to the outbox (no Z report) while they wait and it works
// offline; else to the service, falling back to the outbox when the service
// gives no answer and the location works offline. An offline closing is
// refused while a table has an open tab or the feed an unpaid order.
struct CloseShiftRoute
{
    // "На устройстве {n} неотправленных операций…" when `pending` money
    // entries wait and the location (or no menu) does not allow offline work.
    static std::optional<QString> unsentRefusal(int pending, const Menu *menu);
    // After the count and the confirmation: close offline without asking.
    static bool closesOfflineAtOnce(int pending) { return pending > 0; }
    // The service call failed: close offline instead (no answer, a time-out
    // or a server error, with offline work allowed). A refusal never does.
    static bool fallsBackOffline(const std::exception_ptr &failure, const Menu *menu);
    // The toast of a failed service closing that does not fall back.
    static QString failureText(const std::exception_ptr &failure);
    // Why an offline closing cannot go ahead: open tabs on the tables, else
    // active orders without `paidAt`; none when nothing blocks it.
    static std::optional<QString> offlineBlocker(const TableFloorSummary &tables,
                                                 const QList<Json> &activeOrders);
    // The confirmation's message: the counted cash in whole units with the
    // currency, no trailing blank without one.
    static QString confirmMessage(qint64 countedUnits, const QString &currency);
};

} // namespace velk::till
