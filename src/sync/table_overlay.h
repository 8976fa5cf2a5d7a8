#pragma once

#include "core/json.h"
#include "core/table_floor_summary.h"
#include "platform/namespaces.h"
#include "sync/known_tab.h"
#include "sync/offline_ops.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace velk::sync {

// The table summary with the outbox's pending operations laid over it: a
// table whose tab a pending operation changes gets its row rebuilt from the
// overlaid tab, a table that only got pending new orders gets them added to
// its row, or a row of its own. Pure functions on JSON, read tolerantly.

using CachedTabLookup = std::function<KnownTab(const QString &tableId)>;
using WaiterNameLookup = std::function<std::optional<QString>(const QString &staffId)>;

struct TableOverlayLookups
{
    CachedTabLookup cachedTab;
    ProductNameLookup productName;
    WaiterNameLookup waiterName;
};

// Rows made from the pending unpaid new orders, by table in the order first
// met; a pending closing of a table's tab drops what came before it.
QList<std::pair<QString, Json>> pendingTableRows(const QList<Json> &entries,
                                                 const TableOverlayLookups &lookups);

// The entries among these that name a table (its own, the one moved to or
// merged from), in their order: the ones overlayTables reads. Pointers into
// `entries`.
QList<const Json *> tableEntries(const QList<Json> &entries);

// The overlaid summary; none when no entry changes any table, which leaves
// the stored summary as it is. `previous`, an overlaid summary made before
// and given up here, lends the item lists of its rows to the rows made again
// for the same tables (see assignInPlace); it changes nothing of the result.
std::optional<TableFloorSummary> overlayTables(const TableFloorSummary &stored, const QList<Json> &entries,
                                               const TableOverlayLookups &lookups,
                                               std::optional<TableFloorSummary> previous = std::nullopt);

} // namespace velk::sync
