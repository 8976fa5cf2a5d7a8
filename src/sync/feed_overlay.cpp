#include "sync/feed_overlay.h"

#include "sync/lenient_json.h"
#include "sync/outbox_entries.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velk::inline sync {

namespace {

namespace k = outbox::kind;

enum class Kind { None, OrderStatus, ItemsStatus, CancelOrder, FireCourse, Merge, MoveItem };

Kind feedKind(const Json &entry)
{
    const std::string *kind = lenient::textRef(entry, "_kind");
    if (!kind)
        return Kind::None;
    if (*kind == k::orderStatus)
        return Kind::OrderStatus;
    if (*kind == k::itemsStatus)
        return Kind::ItemsStatus;
    if (*kind == k::cancelOrder)
        return Kind::CancelOrder;
    if (*kind == k::fireCourse)
        return Kind::FireCourse;
    if (*kind == k::merge)
        return Kind::Merge;
    if (*kind == k::moveItem)
        return Kind::MoveItem;
    return Kind::None;
}

Json &itemsOf(Json &row)
{
    Json &items = row["items"];
    if (!items.is_array())
        items = Json::array();
    return items;
}

// The entry's items that reached the kitchen; the others never enter the feed.
Json firedItems(const Json &entry)
{
    Json fired = Json::array();
    for (const Json &item : lenient::list(entry, "items")) {
        if (!lenient::member(item, "firedAt"))
            continue;
        Json copy = item;
        if (!copy.contains("prepStatus"))
            copy["prepStatus"] = "new";
        fired.push_back(std::move(copy));
    }
    return fired;
}

// The rows being overlaid. An entry finds its rows through an index of the
// row ids, made once, instead of reading every row: a busy location has
// hundreds of rows and a thousand entries. A removed row is only marked
// gone until the end, so that the indexes stay good; the ids of each row's
// items are kept beside it too, so a move finds its item without reading
// every item of every row (gathered when first asked for, dropped whenever
// the row's items change).
struct Rows
{
    QList<Json> list;
    std::vector<char> gone;
    std::vector<std::optional<std::unordered_set<std::string>>> ids;
    std::optional<std::unordered_map<std::string, std::vector<qsizetype>>> byId;

    explicit Rows(QList<Json> rows)
        : list(std::move(rows))
        , gone(size_t(list.size()), 0)
        , ids(size_t(list.size()))
    {}

    bool isGone(qsizetype i) const { return gone[size_t(i)] != 0; }

    bool holds(qsizetype i, const std::string &itemId)
    {
        auto &known = ids[size_t(i)];
        if (!known) {
            known.emplace();
            for (const Json &item : lenient::list(list[i], "items"))
                if (const std::string *id = lenient::textRef(item, "id"))
                    known->insert(*id);
        }
        return known->count(itemId) > 0;
    }

    void changed(qsizetype i) { ids[size_t(i)].reset(); }

    void indexRow(qsizetype i)
    {
        if (const std::string *id = lenient::textRef(list[i], "id"))
            (*byId)[*id].push_back(i);
    }

    // Calls fn with the index of each row still here whose id is `id`.
    template <typename Fn> void withId(const std::string &id, Fn fn)
    {
        if (!byId) {
            byId.emplace();
            for (qsizetype i = 0; i < list.size(); ++i)
                indexRow(i);
        }
        const auto found = byId->find(id);
        if (found == byId->end())
            return;
        const std::vector<qsizetype> at = found->second; // fn may add rows
        for (const qsizetype i : at)
            if (!isGone(i))
                fn(i);
    }

    // The rows the reference names: their id is the reference, or "client:"
    // and the reference.
    template <typename Fn> void answering(const std::string *ref, Fn fn)
    {
        if (!ref)
            return;
        withId(*ref, fn);
        withId("client:" + *ref, fn);
    }

    void append(Json row)
    {
        list.append(std::move(row));
        gone.push_back(0);
        ids.emplace_back();
        if (byId)
            indexRow(list.size() - 1);
    }

    void remove(qsizetype i) { gone[size_t(i)] = 1; }

    void appendItems(qsizetype i, const Json &items)
    {
        Json &target = itemsOf(list[i]);
        for (const Json &item : items)
            target.push_back(item);
        changed(i);
    }

    // The rows still here, in their order.
    QList<Json> take()
    {
        QList<Json> out;
        out.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i)
            if (!isGone(i))
                out.append(std::move(list[i]));
        return out;
    }
};

void moveItem(Rows &rows, const Json &entry)
{
    const std::string *itemId = lenient::textRef(entry, "itemId");
    std::optional<Json> source;
    if (itemId) {
        for (qsizetype i = 0; i < rows.list.size(); ++i) {
            if (rows.isGone(i) || !rows.holds(i, *itemId))
                continue;
            Json &row = rows.list[i];
            source = row;
            Json &list = itemsOf(row);
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const Json &item) { return lenient::textIs(item, "id", *itemId); }),
                       list.end());
            if (list.empty())
                rows.remove(i);
            else
                rows.changed(i);
        }
    }
    const Json *item = lenient::member(entry, "item");
    if (!item || !item->is_object() || !lenient::member(*item, "firedAt"))
        return;
    Json moved = *item;
    if (!moved.contains("prepStatus"))
        moved["prepStatus"] = "new";
    const std::string *toTable = lenient::textRef(entry, "toTableId");
    if (toTable) {
        for (qsizetype i = rows.list.size() - 1; i >= 0; --i) {
            if (!rows.isGone(i) && lenient::textIs(rows.list[i], "tableId", *toTable)) {
                rows.appendItems(i, Json::array({std::move(moved)}));
                return;
            }
        }
    }
    if (!source)
        return;
    Json row = std::move(*source);
    row["id"] = "client:" + lenient::text(entry, "newOrderClientUuid").value_or(QString()).toStdString();
    row["tableId"] = toTable ? Json(*toTable) : Json(nullptr);
    const Json *toName = lenient::member(entry, "toTableName");
    row["tableName"] = toName ? *toName : Json(nullptr);
    row["items"] = Json::array({std::move(moved)});
    rows.append(std::move(row));
}

// Applies the entry to rows that are this overlay's own copies.
void applyInPlace(Rows &rows, const Json &entry, Kind kind)
{
    switch (kind) {
    case Kind::None:
        return;
    case Kind::OrderStatus:
    case Kind::ItemsStatus: {
        const std::string *orderId = lenient::textRef(entry, "orderId");
        if (!orderId)
            return;
        const Json *status = lenient::member(entry, "status");
        std::unordered_set<std::string> itemIds;
        if (kind == Kind::ItemsStatus)
            for (const Json &id : lenient::list(entry, "itemIds"))
                if (id.is_string())
                    itemIds.insert(id.get<std::string>());
        rows.withId(*orderId, [&](qsizetype i) {
            Json &row = rows.list[i];
            if (kind == Kind::OrderStatus) {
                row["status"] = status ? *status : Json(nullptr);
                return;
            }
            for (Json &item : itemsOf(row)) {
                const std::string *id = lenient::textRef(item, "id");
                if (id && itemIds.count(*id))
                    item["prepStatus"] = status ? *status : Json(nullptr);
            }
            rows.changed(i); // items that were no list are an empty one now
        });
        return;
    }
    case Kind::CancelOrder:
        rows.answering(lenient::textRef(entry, "orderRef"), [&](qsizetype i) { rows.remove(i); });
        return;
    case Kind::FireCourse: {
        const Json fired = firedItems(entry);
        rows.answering(lenient::textRef(entry, "orderRef"), [&](qsizetype i) {
            rows.appendItems(i, fired);
            rows.list[i]["heldCourse"] = nullptr;
        });
        return;
    }
    case Kind::Merge: {
        rows.answering(lenient::textRef(entry, "sourceRef"), [&](qsizetype i) { rows.remove(i); });
        const Json fired = firedItems(entry);
        rows.answering(lenient::textRef(entry, "orderRef"), [&](qsizetype i) { rows.appendItems(i, fired); });
        return;
    }
    case Kind::MoveItem:
        moveItem(rows, entry);
        return;
    }
}

} // namespace

QList<Json> overlayEntries(const QList<Json> &outbox, const QSet<QString> &hubQueued)
{
    if (hubQueued.isEmpty())
        return outbox;
    QList<Json> kept;
    kept.reserve(outbox.size());
    for (const Json &entry : outbox) {
        const auto uuid = lenient::text(entry, "clientUuid");
        if (!uuid || !hubQueued.contains(*uuid))
            kept.append(entry);
    }
    return kept;
}

QList<const Json *> feedEntries(const QList<Json> &entries)
{
    QList<const Json *> out;
    for (const Json &entry : entries)
        if (feedKind(entry) != Kind::None)
            out.append(&entry);
    return out;
}

QList<Json> overlayFeed(const QList<Json> &stored, const QList<Json> &entries)
{
    QList<std::pair<const Json *, Kind>> applying;
    for (const Json &entry : entries)
        if (const Kind kind = feedKind(entry); kind != Kind::None)
            applying.append({&entry, kind});
    if (applying.isEmpty())
        return stored;
    Rows rows(stored);
    rows.list.detach();
    for (const auto &[entry, kind] : applying)
        applyInPlace(rows, *entry, kind);
    return rows.take();
}

QList<Json> applyToFeed(const QList<Json> &rows, const Json &entry)
{
    Rows copy(rows);
    copy.list.detach();
    applyInPlace(copy, entry, feedKind(entry));
    return copy.take();
}

int countNewOrders(const QList<Json> &stored)
{
    return int(std::count_if(stored.begin(), stored.end(), [](const Json &row) {
        return lenient::textIs(row, "status", "new") && !lenient::textIs(row, "source", "pos");
    }));
}

} // namespace velk::inline sync
