/*
 * Arranges a floor summary for lookup by table id. The pointers from row() and reservation() refer
 * into the floor's own containers, so they must not outlive it or a change to them.
 */
#include "floor/tables_floor.h"

#include "sync/lenient_json.h"

namespace velk::floor {

TablesFloor TablesFloor::of(const TableFloorSummary &summary)
{
    TablesFloor floor;
    floor.rows.reserve(summary.tables.size());
    for (const Json &row : summary.tables) {
        const std::optional<QString> id = lenient::text(row, "tableId");
        if (!id)
            continue;
        // A repeated id keeps its first position while the later row replaces the earlier one.
        if (!floor.rows.contains(*id))
            floor.order.append(*id);
        floor.rows.insert(*id, row);
    }
    for (const TableReservation &reservation : summary.reservations)
        floor.reservations.insert(reservation.tableId, reservation);
    return floor;
}

const Json *TablesFloor::row(const QString &tableId) const
{
    const auto found = rows.constFind(tableId);
    return found == rows.cend() ? nullptr : &*found;
}

const TableReservation *TablesFloor::reservation(const QString &tableId) const
{
    const auto found = reservations.constFind(tableId);
    return found == reservations.cend() ? nullptr : &*found;
}

} // namespace velk::floor
