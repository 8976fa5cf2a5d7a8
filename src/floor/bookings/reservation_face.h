#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::floor {

// What a reservation's card shows, read from the service's row as it came.
struct ReservationFace
{
    std::optional<QString> id;
    QString guestName;
    // Local time; none when the row's start does not parse.
    std::optional<QDateTime> startsAt;
    // Guests, table, kind tag, deposit, phone and note joined by " · ".
    QString detail;
    // Still booked: arrived, no-show and cancel are offered.
    bool booked = true;

    // `currency` follows the deposit; empty without a menu.
    static ReservationFace of(const Json &row, const QString &currency);
};

} // namespace velk::floor
