#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace velk::core {

// A booking shown on the floor.
struct TableReservation
{
    QString id;
    QString tableId;
    QString kind = QStringLiteral("table"); // "table", "banquet", "hold"
    QDateTime startsAt;                     // device local time
    int guests = 2;
    QString guestName;
    qint64 prepaid = 0; // deposit paid, minor units

    // `startsAt` must be an ISO-8601 date-time; it is converted to local time.
    static TableReservation fromJson(const Json &j);
};

// The tables overview of a location. The table rows stay JSON objects: the
// offline store may replace them with rows it rebuilt.
struct TableFloorSummary
{
    QList<Json> tables;
    QList<TableReservation> reservations;

    static TableFloorSummary fromJson(const Json &j);
};

} // namespace velk::core
