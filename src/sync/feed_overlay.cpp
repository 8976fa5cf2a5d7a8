#include "sync/feed_overlay.h"

#include "sync/lenient_json.h"
#include "sync/outbox_entries.h"

#include <algorithm>
#include <unordered_set>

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

void append(Json &row, const Json &items)
{
    Json &list = itemsOf(row);
    for (const Json &item : items)
        list.push_back(item);
}

void moveItem(QList<Json> &rows, const Json &entry)
{
    const std::string *itemId = lenient::textRef(entry, "itemId");
    std::optional<Json> source;
    if (itemId) {
        for (qsizetype i = 0; i < rows.size();) {
            Json &row = rows[i];
            const Json &items = lenient::list(row, "items");
            const bool holds = std::any_of(items.begin(), items.end(), [&](const Json &item) {
                return lenient::textIs(item, "id", *itemId);
            });
            if (!holds) {
                ++i;
                continue;
            }
            source = row;
            Json &list = itemsOf(row);
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const Json &item) { return lenient::textIs(item, "id", *itemId); }),
                       list.end());
            if (list.empty())
                rows.removeAt(i);
            else
                ++i;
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
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            if (lenient::textIs(*it, "tableId", *toTable)) {
                itemsOf(*it).push_back(std::move(moved));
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
void applyInPlace(QList<Json> &rows, const Json &entry, Kind kind)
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
        for (Json &row : rows) {
            if (!lenient::textIs(row, "id", *orderId))
                continue;
            if (kind == Kind::OrderStatus) {
                row["status"] = status ? *status : Json(nullptr);
                continue;
            }
            for (Json &item : itemsOf(row)) {
                const std::string *id = lenient::textRef(item, "id");
                if (id && item.is_object() && itemIds.count(*id))
                    item["prepStatus"] = status ? *status : Json(nullptr);
            }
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
        for (Json &row : rows) {
            if (!answersTo(row, ref))
                continue;
            append(row, fired);
            row["heldCourse"] = nullptr;
        }
        return;
    }
    case Kind::Merge: {
        const std::string *sourceRef = lenient::textRef(entry, "sourceRef");
        rows.removeIf([&](const Json &row) { return answersTo(row, sourceRef); });
        const std::string *ref = lenient::textRef(entry, "orderRef");
        const Json fired = firedItems(entry);
        for (Json &row : rows)
            if (answersTo(row, ref))
                append(row, fired);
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

QList<Json> overlayFeed(const QList<Json> &stored, const QList<Json> &entries)
{
    QList<std::pair<const Json *, Kind>> applying;
    for (const Json &entry : entries)
        if (const Kind kind = feedKind(entry); kind != Kind::None)
            applying.append({&entry, kind});
    if (applying.isEmpty())
        return stored;
    QList<Json> rows = stored;
    rows.detach();
    for (const auto &[entry, kind] : applying)
        applyInPlace(rows, *entry, kind);
    return rows;
}

QList<Json> applyToFeed(const QList<Json> &rows, const Json &entry)
{
    QList<Json> copy = rows;
    copy.detach();
    applyInPlace(copy, entry, feedKind(entry));
    return copy;
}

int countNewOrders(const QList<Json> &stored)
{
    return int(std::count_if(stored.begin(), stored.end(), [](const Json &row) {
        return lenient::textIs(row, "status", "new") && !lenient::textIs(row, "source", "pos");
    }));
}

} // namespace velk::inline sync
