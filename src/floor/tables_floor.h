#pragma once

#include "core/json.h"
#include "core/table_floor_summary.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QList>
#include <QString>

namespace velk::floor {

// The tables screen's reading of the store's table summary: the busy rows
// and the reservations keyed by their table's id. A later entry for the same
// table replaces an earlier one but keeps its place in the summary's order.
struct TablesFloor
{
    QList<QString> order; // table ids of the rows, in the summary's order
    QHash<QString, Json> rows;
    QHash<QString, TableReservation> reservations;

    // Rows without a text `tableId` are left out.
    static TablesFloor of(const TableFloorSummary &summary);

    const Json *row(const QString &tableId) const;
    bool busy(const QString &tableId) const { return rows.contains(tableId); }
    const TableReservation *reservation(const QString &tableId) const;
};

} // namespace velk::floor
