/*
 * Turns the tables overview into a TableFloorSummary. Table rows stay JSON, while bookings become
 * TableReservation records with local start times.
 */
#include "core/table_floor_summary.h"

#include "core/menu/record_reading.h"

namespace velk::core {

namespace {

QDateTime isoDateTime(const Json &j, const char *key)
{
    const QString text = json::req<QString>(j, key);
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Qt reports unreadable text as an invalid date-time without throwing, so this check is what
    // stops it from becoming a booking's start.
    if (!at.isValid())
        throw JsonShapeError(std::string("\"") + key + "\": expected an ISO-8601 date-time");
    return at.toLocalTime();
}

} // namespace

TableReservation TableReservation::fromJson(const Json &j)
{
    // Designated initializers must follow the declaration order of the struct, so a new field goes
    // in the same place in both.
    return {
        .id = json::req<QString>(j, "id"),
        .tableId = json::req<QString>(j, "tableId"),
        .kind = json::optOr<QString>(j, "kind", QStringLiteral("table")),
        .startsAt = isoDateTime(j, "startsAt"),
        .guests = records::optWhole(j, "guests", 2),
        .guestName = json::optOr<QString>(j, "guestName", {}),
        .prepaid = json::optInt(j, "prepaid", 0),
    };
}

TableFloorSummary TableFloorSummary::fromJson(const Json &j)
{
    json::reqObject(j, "summary");
    TableFloorSummary s;
    // Without tables the list simply stays empty.
    if (const Json *tables = records::optValue(j, "tables")) {
        json::reqArray(*tables, "tables");
        s.tables.reserve(qsizetype(tables->size()));
        for (const Json &row : *tables)
            s.tables.append(json::reqObject(row, "tables"));
    }
    s.reservations = records::optList<TableReservation>(j, "reservations");
    return s;
}

} // namespace velk::core
