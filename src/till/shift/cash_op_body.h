#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::till {

// The cash in or out the till queues for the service: what the cashier typed
// in whole units, as the body the outbox replays.
struct CashOpBody
{
    // {clientUuid, type, amount, note, userId}: a new clientUuid, "deposit"
    // or "withdrawal", the units × 100, the reason or null when it is empty.
    // None below one whole unit or when × 100 would not fit.
    static std::optional<Json> make(bool deposit, qint64 units, const QString &note, const QString &userId);
    // "Внесено: {amount}" or "Изъято: {amount}", with the later-sync remark
    // while the till is offline.
    static QString doneText(bool deposit, qint64 amount, bool online);
};

} // namespace velk::till
