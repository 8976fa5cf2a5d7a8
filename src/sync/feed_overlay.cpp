#include "sync/feed_overlay.h"

#include "sync/lenient_json.h"
#include "sync/outbox_entries.h"

#include <algorithm>
#include <optional>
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

// The row is the order the reference names: its id is the reference, or
// "client:" and the reference.
bool answersTo(const Json &row, const std::string *ref)
{
    if (!ref)
        return false;
    const std::string *id = lenient::textRef(row, "id");
    if (!id)
        return false;
    return *id == *ref || (id->size() == ref->size() + 7 && id->starts_with("client:") &&
                           std::string_view(*id).substr(7) == *ref);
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

// The rows being overlaid, with the ids of each row's items kept beside them
// so a move finds its item without reading every item of every row. A row's
// ids are gathered when first asked for and dropped whenever its items change.
struct Rows
{
    QList<Json> list;
    std::vector<std::optional<std::unordered_set<std::string>>> ids;

    explicit Rows(QList<Json> rows)
        : list(std::move(rows))
        , ids(size_t(list.size()))
    {}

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

    void append(Json row)
    {
        list.append(std::move(row));
        ids.emplace_back();
    }

    void removeAt(qsizetype i)
    {
        list.removeAt(i);
        ids.erase(ids.begin() + i);
    }

    template <typename Pred> void removeIf(Pred pred)
    {
        for (qsizetype i = 0; i < list.size();) {
            if (pred(list[i]))
                removeAt(i);
            else
                ++i;
        }
    }

    void appendItems(qsizetype i, const Json &items)
    {
        Json &target = itemsOf(list[i]);
        for (const Json &item : items)
            target.push_back(item);
        changed(i);
    }
};

void moveItem(Rows &rows, const Json &entry)
{
    const std::string *itemId = lenient::textRef(entry, "itemId");
    std::optional<Json> source;
    if (itemId) {
        for (qsizetype i = 0; i < rows.list.size();) {
            if (!rows.holds(i, *itemId)) {
                ++i;
                continue;
            }
            Json &row = rows.list[i];
            source = row;
            Json &list = itemsOf(row);
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const Json &item) { return lenient::textIs(item, "id", *itemId); }),
                       list.end());
            if (list.empty()) {
                rows.removeAt(i);
            } else {
                rows.changed(i);
                ++i;
            }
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
            if (lenient::textIs(rows.list[i], "tableId", *toTable)) {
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
        for (qsizetype i = 0; i < rows.list.size(); ++i) {
            Json &row = rows.list[i];
            if (!lenient::textIs(row, "id", *orderId))
                continue;
            if (kind == Kind::OrderStatus) {
                row["status"] = status ? *status : Json(nullptr);
                continue;
            }
            for (Json &item : itemsOf(row)) {
                const std::string *id = lenient::textRef(item, "id");
                if (id && itemIds.count(*id))
                    item["prepStatus"] = status ? *status : Json(nullptr);
            }
            rows.changed(i); // items that were no list are an empty one now
        }
        return;
    }
    case Kind::CancelOrder: {
        const std::string *ref = lenient::textRef(entry, "orderRef");
        rows.removeIf([&](const Json &row) { return answersTo(row, ref); });
        return;
    }
    case Kind::FireCourse: {
        const std::string *ref = lenient::textRef(entry, "orderRef");
        const Json fired = firedItems(entry);
        for (qsizetype i = 0; i < rows.list.size(); ++i) {
            if (!answersTo(rows.list[i], ref))
                continue;
            rows.appendItems(i, fired);
            rows.list[i]["heldCourse"] = nullptr;
        }
        return;
    }
    case Kind::Merge: {
        const std::string *sourceRef = lenient::textRef(entry, "sourceRef");
        rows.removeIf([&](const Json &row) { return answersTo(row, sourceRef); });
        const std::string *ref = lenient::textRef(entry, "orderRef");
        const Json fired = firedItems(entry);
        for (qsizetype i = 0; i < rows.list.size(); ++i)
            if (answersTo(rows.list[i], ref))
                rows.appendItems(i, fired);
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

QList<Json> feedEntries(const QList<Json> &entries)
{
    QList<Json> out;
    for (const Json &entry : entries)
        if (feedKind(entry) != Kind::None)
            out.append(entry);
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
    return std::move(rows.list);
}

QList<Json> applyToFeed(const QList<Json> &rows, const Json &entry)
{
    Rows copy(rows);
    copy.list.detach();
    applyInPlace(copy, entry, feedKind(entry));
    return std::move(copy.list);
}

int countNewOrders(const QList<Json> &stored)
{
    return int(std::count_if(stored.begin(), stored.end(), [](const Json &row) {
        return lenient::textIs(row, "status", "new") && !lenient::textIs(row, "source", "pos");
    }));
}

} // namespace velk::inline sync
