#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::floor {

// What the new-booking page gives back. The method is carried even without
// a deposit; the body drops it then.
struct ReservationFields
{
    std::optional<QString> tableId; // none: any table
    QString guestName;
    QString guestPhone;
    int guests = 2;
    QDateTime startsAt; // local
    QString note;
    qint64 prepaid = 0; // minor units
    QString prepaidMethod = QStringLiteral("cash");

    // The request body, in the service's order: the start in UTC, an empty
    // note as null, and the deposit with its method and the acting user only
    // when there is one (a booking without money names nobody).
    Json body(const QString &userId) const;
};

} // namespace velk::floor
