#pragma once

#include "core/json.h"
#include "platform/namespaces.h"
#include "sync/tab_outline.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace velk::sync {

// A table's tab with the outbox entries that wait for it laid over, as if
// each had reached the service: new rounds, cancellations, moves, merges,
// course firing, payment by guest and the closing of the tab. Pure
// functions on JSON; money in minor units. Inputs are read tolerantly (see
// lenient_json.h): a key of the wrong type counts as absent.

// A product's multilingual name ({"ru": "…", …}) from its id.
using ProductNameLookup = std::function<Json(const QString &productId)>;

// A new order touches the table when it is for it and unpaid (an order paid
// at once is no part of an open tab); moves, merges, cancellations, course
// firing, guest payments and tab closings when the table is their source,
// target or the table itself.
bool touchesTable(const Json &entry, const QString &tableId);

// One item as the guest split sees it; no guest counts for guest 1.
struct GuestLine
{
    std::optional<qint64> guest;
    double quantity = 0;
    qint64 unitPrice = 0;
};

// What each guest owes, has paid and still has to pay, in ascending guest
// order: `spread` (discount and prepayment no guest paid) is shared by the
// guests' subtotals, rounded down, and what the rounding leaves goes to the
// lowest guest. With roundTotals, `remaining` is cut to whole currency units.
QList<Json> guestBalances(const QList<GuestLine> &items, const QMap<qint64, qint64> &paidByGuest,
                          qint64 spread, bool roundTotals);

// The tab of the table with the touching entries (in outbox order) applied,
// marked `offline`, with guest balances and the held course recomputed; the
// base unchanged when no entry touches the table, and none when no order is
// left. Neither the base nor the entries are changed.
std::optional<Json> overlayTab(const QString &tableId, std::optional<Json> base, const QList<Json> &entries,
                               const ProductNameLookup &productName);
// The same over entries held elsewhere (the table summary hands each table
// only the entries that name it).
std::optional<Json> overlayTab(const QString &tableId, std::optional<Json> base,
                               const QList<const Json *> &entries, const ProductNameLookup &productName);
// What the table's row shows of overlayTab's result, made without copying
// the base's orders; `base` is read where it is (nullptr: none). The items
// are written over `itemsStorage` (see TabOutline::writeItemsOver).
std::optional<TabOutline> overlayTabOutline(const QString &tableId, const Json *base,
                                            const QList<const Json *> &entries,
                                            const ProductNameLookup &productName,
                                            Json itemsStorage = nullptr);

} // namespace velk::sync
