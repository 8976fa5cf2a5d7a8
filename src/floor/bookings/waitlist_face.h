#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::floor {

// What a walk-in queue entry's card shows at a moment.
struct WaitlistFace
{
    std::optional<QString> id;
    QString guestName;
    // Whole minutes since the party joined, the remainder dropped; 0 when
    // `createdAt` is missing or does not parse.
    qint64 waitingMinutes = 0;
    // Guests, phone and note joined by " · ".
    QString detail;

    static WaitlistFace of(const Json &entry, const QDateTime &now);
};

} // namespace velk::floor
