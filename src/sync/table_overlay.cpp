/*
 * Lays the queued outbox entries over the stored floor summary. pendingTableRows() adds up the
 * queued orders of each table, and overlayTables() merges those sums into the stored rows. Tables
 * named by a move, merge, cancellation, guest payment or tab closing are treated apart: their rows
 * are made anew from the tab that overlayTabOutline() works out from the entries. Rows are
 * addressed by index throughout, so none may be taken out before the last step.
 */
#include "sync/table_overlay.h"

#include "sync/lenient_json.h"
#include "sync/outbox_entries.h"
#include "sync/reserve_members.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace velk::sync {

namespace {

namespace k = outbox::kind;

// Where an entry names a table.
constexpr const char *kTableKeys[] = {"tableId", "toTableId", "fromTableId"};

// The kinds whose tables get their rows rebuilt (a pending course firing
// changes a tab, not its row).
bool rebuildsRows(const std::string &kind)
{
    return kind == k::moveItem || kind == k::merge || kind == k::cancelOrder || kind == k::payGuest ||
           kind == k::closeTab;
}

// The row of a table from what its tab shows, keeping what the previous row
// knew of who serves it, since when and the kitchen's state.
Json floorRow(const QString &tableId, TabOutline tab, const Json *baseRow)
{
    // A previous row that is not an object counts as none, and the values then come from the tab.
    const Json *base = baseRow && baseRow->is_object() ? baseRow : nullptr;
    const auto kept = [&](const char *key, Json otherwise) {
        const Json *value = base ? lenient::member(*base, key) : nullptr;
        return value ? *value : std::move(otherwise);
    };
    Json row = Json::object();
    // Room for the eight members set below, on top of those copied from the previous row.
    reserveMembers(row, (base ? base->size() : 0) + 8);
    if (base) // in its order; the items are replaced below
        for (const auto &[key, value] : base->items())
            row[key] = key == "items" ? Json(nullptr) : value;
    row["tableId"] = json::toStd(tableId);
    row["total"] = std::move(tab.total);
    row["orderCount"] = tab.orderCount;
    row["items"] = tab.takeItems();
    row["openedAt"] = kept("openedAt", std::move(tab.openedAt));
    row["guestCount"] = kept("guestCount", std::move(tab.guestCount));
    row["prepState"] = kept("prepState", Json("normal"));
    row["pending"] = true;
    return row;
}

} // namespace

// Goes through the entries in outbox order, since a closing tab wipes only what came before it.
// Orders of 500 and 300, a closeTab and an order of 200 for one table leave a row with total 200
// and orderCount 1.
QList<std::pair<QString, Json>> pendingTableRows(const QList<Json> &entries,
                                                 const TableOverlayLookups &lookups)
{
    QList<std::pair<QString, Json>> rows;
    const auto find = [&rows](const QString &table) {
        return std::find_if(rows.begin(), rows.end(), [&](const auto &row) { return row.first == table; });
    };
    QSet<QString> seen;
    for (const Json &entry : entries) {
        // Most entries are of kinds that make no row: passed before their
        // table is read.
        const std::string *kind = lenient::textRef(entry, "_kind");
        if (kind && *kind != k::closeTab)
            continue;
        const auto table = lenient::text(entry, "tableId");
        if (!table)
            continue;
        if (kind) {
            // Later orders for this table start a new row, which then goes to the end of the list.
            if (const auto it = find(*table); it != rows.end())
                rows.erase(it);
            continue;
        }
        // An order that already carries payments adds nothing to the table's open total.
        if (!lenient::list(entry, "payments").empty())
            continue;
        // An order queued twice under one clientUuid is counted once. The set is not cleared by a
        // closeTab, so a repeat after the closing is passed over too. Orders without the member
        // are all counted.
        if (const Json *uuid = lenient::member(entry, "clientUuid")) {
            const QString text = json::toText(*uuid);
            if (seen.contains(text))
                continue;
            seen.insert(text);
        }
        Json items = Json::array();
        for (const Json &line : lenient::list(entry, "lines")) {
            const Json *quantity = lenient::member(line, "quantity");
            items.push_back(
                Json{{"name", lookups.productName(lenient::text(line, "productId").value_or(QString()))},
                     {"quantity", quantity && quantity->is_number() ? *quantity : Json(0)}});
        }
        auto it = find(*table);
        // The table's earlier row is replaced below: taken, not copied.
        Json before = it != rows.end() ? std::move(it->second) : Json::object();
        // What the table's first order set is kept: with orders created at 18:00 and 18:20,
        // openedAt stays 18:00.
        const auto earlier = [&](const char *key, const Json &otherwise) {
            const Json *value = lenient::member(before, key);
            return value ? *value : otherwise;
        };
        Json waiterName = nullptr;
        const auto waiterId = lenient::text(entry, "waiterId");
        if (waiterId && lookups.waiterName)
            if (const auto name = lookups.waiterName(*waiterId))
                waiterName = json::toStd(*name);
        Json allItems = Json::array();
        // On a fresh row the lookup adds a null "items", which the array check then passes over.
        if (Json *earlierItems = before.is_object() ? &before["items"] : nullptr;
            earlierItems && earlierItems->is_array())
            allItems = std::move(*earlierItems);
        for (Json &item : items)
            allItems.push_back(std::move(item));
        Json row = Json::object();
        reserveMembers(row, 12);
        row["tableId"] = json::toStd(*table);
        row["total"] = lenient::money(before, "total") + lenient::money(entry, "total");
        row["openedAt"] = earlier("openedAt", lenient::orNull(entry, "createdAt"));
        row["waiterId"] = earlier("waiterId", lenient::orNull(entry, "waiterId"));
        row["waiterName"] = earlier("waiterName", waiterName);
        row["guestCount"] = earlier("guestCount", lenient::orNull(entry, "guestCount"));
        row["orderCount"] = lenient::integer(before, "orderCount").value_or(0) + 1;
        row["items"] = std::move(allItems);
        row["prepState"] = "normal";
        row["billRequestedAt"] = nullptr;
        row["pending"] = true;
        // `it` is still valid here because nothing was added to or taken from the rows since the
        // lookup.
        if (it != rows.end())
            it->second = std::move(row);
        else
            rows.append({*table, std::move(row)});
    }
    return rows;
}

// The pointers lead into `entries` and hold only as long as that list is neither changed nor
// destroyed. An entry that names two tables is listed once.
QList<const Json *> tableEntries(const QList<Json> &entries)
{
    QList<const Json *> out;
    for (const Json &entry : entries)
        if (std::any_of(std::begin(kTableKeys), std::end(kTableKeys),
                        [&](const char *key) { return lenient::textRef(entry, key) != nullptr; }))
            out.append(&entry);
    return out;
}

std::optional<TableFloorSummary> overlayTables(const TableFloorSummary &stored, const QList<Json> &entries,
                                               const TableOverlayLookups &lookups,
                                               std::optional<TableFloorSummary> previous)
{
    const QList<std::pair<QString, Json>> pending = pendingTableRows(entries, lookups);
    QList<QString> touched;
    QSet<QString> touchedSet;
    // Each table's tab sees only the entries that name it, in outbox order.
    QHash<QString, QList<const Json *>> naming;
    for (const Json &entry : entries) {
        const std::string *kind = lenient::textRef(entry, "_kind");
        const bool rebuilds = kind && rebuildsRows(*kind);
        QStringList named;
        for (const char *key : kTableKeys) {
            const auto table = lenient::text(entry, key);
            // An entry that names the same table under two keys reaches its tab once. One that
            // goes from T1 to T2 is listed for both, as it changes both tabs.
            if (!table || named.contains(*table))
                continue;
            named.append(*table);
            naming[*table].append(&entry);
            // The set answers lookups, while the list keeps the order of first mention, in which
            // new rows are appended below.
            if (rebuilds && !touchedSet.contains(*table)) {
                touchedSet.insert(*table);
                touched.append(*table);
            }
        }
    }
    // No entry affects a row, so there is no overlay and none is returned in place of a copy of
    // the summary.
    if (pending.isEmpty() && touched.isEmpty())
        return std::nullopt;

    // A touched table's first row is made again below: not copied first.
    QList<Json> rows;
    rows.reserve(stored.tables.size() + pending.size());
    QHash<QString, qsizetype> at; // table id -> index in rows
    for (const Json &row : stored.tables) {
        const auto table = lenient::text(row, "tableId");
        // Only a table's first row is indexed and rebuilt. A further row with the same id is
        // copied as it is.
        const bool first = table && !at.contains(*table);
        if (first)
            at.insert(*table, rows.size());
        // The null holds the place, so that the indexes in `at` fit both this list and the stored
        // one.
        rows.append(first && touchedSet.contains(*table) ? Json() : row);
    }
    // The item lists of the previous rows, by table, to be written over.
    QHash<QString, Json *> lenders;
    // Only a list that nobody shares may give up its items. Going through a shared one for writing
    // would first make Qt copy all of it, which costs more than the reuse saves.
    if (previous && previous->tables.isDetached())
        for (Json &row : previous->tables)
            if (const auto table = lenient::text(row, "tableId"); table && touchedSet.contains(*table))
                if (const auto items = row.find("items"); items != row.end() && items->is_array())
                    lenders.insert(*table, &*items);

    for (const auto &[table, pendingRow] : pending) {
        // The entries of a touched table go to overlayTabOutline() below. Adding the pending sums
        // here as well would mix two ways of working out one row.
        if (touchedSet.contains(table))
            continue;
        const auto found = at.constFind(table);
        if (found == at.cend()) {
            at.insert(table, rows.size());
            rows.append(pendingRow);
            continue;
        }
        // This is a real row, not a null place, because touched tables were passed over above.
        Json &row = rows[*found];
        const qint64 total = lenient::money(row, "total") + lenient::money(pendingRow, "total");
        // A stored row without a count is taken as one order. With two pending orders it shows 3,
        // and a stored total of 1200 with 800 pending shows 2000.
        const qint64 orderCount = lenient::integer(row, "orderCount").value_or(1) +
                                  lenient::integer(pendingRow, "orderCount").value_or(0);
        Json items = Json::array();
        if (const auto held = row.find("items"); held != row.end() && held->is_array())
            items = std::move(*held); // its place is filled again below
        for (const Json &item : lenient::list(pendingRow, "items"))
            items.push_back(item);
        reserveMembers(row, row.size() + 3);
        row["total"] = total;
        row["items"] = std::move(items);
        row["orderCount"] = orderCount;
    }

    // The previous rows have to be read from the stored summary, since the touched ones are only
    // nulls in `rows`. This index covers stored rows alone, whereas `at` has gained the appended
    // ones.
    const QHash<QString, qsizetype> storedAt = [&] {
        QHash<QString, qsizetype> index;
        for (qsizetype i = 0; i < stored.tables.size(); ++i)
            if (const auto table = lenient::text(stored.tables[i], "tableId");
                table && !index.contains(*table))
                index.insert(*table, i);
        return index;
    }();
    QSet<QString> removed;
    for (const QString &table : touched) {
        const auto storedRow = storedAt.constFind(table);
        // `base` points into what `known` or `fromRow` holds, so both have to live until the
        // outline is made.
        const KnownTab known = lookups.cachedTab ? lookups.cachedTab(table) : KnownTab();
        const Json *base = known.get();
        std::optional<Json> fromRow;
        // Without a cached tab, the stored row is turned into a tab with a single order that has a
        // null id and all the row's items. A row total of 1500 becomes the total of both the order
        // and the tab; a total that is no number is left out of both.
        if (!base && storedRow != storedAt.cend()) {
            const Json &row = stored.tables[*storedRow];
            Json order = Json{{"id", nullptr}, {"items", lenient::list(row, "items")}};
            Json tab = Json{{"orders", Json::array()}};
            if (const Json *total = lenient::member(row, "total"); total && total->is_number()) {
                order["total"] = *total;
                tab["total"] = *total;
            }
            tab["orders"].push_back(std::move(order));
            fromRow = std::move(tab);
            base = &*fromRow;
        }
        // Stays null when no earlier row lends its items, and the outline then starts from an
        // empty list.
        Json storage;
        if (Json *const lent = lenders.value(table))
            storage = std::move(*lent);
        std::optional<TabOutline> tab =
            overlayTabOutline(table, base, naming.value(table), lookups.productName, std::move(storage));
        const auto current = at.constFind(table);
        // No outline means that the table gets no row. It is only noted here, because taking the
        // row out now would shift the indexes of the rows behind it.
        if (!tab) {
            if (current != at.cend())
                removed.insert(table);
            continue;
        }
        // The stored row comes first. A table known only from queued orders falls back to its
        // pending row, which keeps the waiter and opening time found there.
        const Json *previousRow = nullptr;
        if (storedRow != storedAt.cend())
            previousRow = &stored.tables[*storedRow];
        else if (const auto p = std::find_if(pending.begin(), pending.end(),
                                             [&](const auto &r) { return r.first == table; });
                 p != pending.end())
            previousRow = &p->second;
        Json row = floorRow(table, std::move(*tab), previousRow);
        if (current != at.cend()) {
            rows[*current] = std::move(row);
            removed.remove(table);
        } else {
            at.insert(table, rows.size());
            rows.append(std::move(row));
        }
    }
    // The table's first row is still the null left above. Further rows with its id were copied
    // whole, so they are found by the id instead.
    if (!removed.isEmpty())
        rows.removeIf([&](const Json &row) {
            if (row.is_null()) // the place of a touched table's row
                return true;
            const auto table = lenient::text(row, "tableId");
            return table && removed.contains(*table);
        });

    TableFloorSummary summary;
    summary.tables = std::move(rows);
    summary.reservations = stored.reservations;
    return summary;
}

} // namespace velk::sync
