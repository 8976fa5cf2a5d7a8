#include "sync/feed_overlay.h"

#include "sync/assign_in_place.h"
#include "sync/lenient_json.h"
#include "sync/outbox_entries.h"
#include "sync/reserve_members.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velk::sync {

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

// The statuses after which the service's feed no longer lists the order.
bool endsTheOrder(const Json *status)
{
    if (!status || !status->is_string())
        return false;
    const std::string &text = status->get_ref<const std::string &>();
    return text == "completed" || text == "cancelled" || text == "closed";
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

// Storage for copies of the stored rows: the previous view's row with the
// same id where there is one, else one that no stored row claims. A view
// shared elsewhere lends nothing.
class Lenders
{
public:
    Lenders(const QList<Json> &stored, QList<Json> previous)
        : m_previous(std::move(previous))
    {
        if (!m_previous.isDetached())
            m_previous.clear();
        // Ids point into the previous rows, which stay where they are until
        // they are taken.
        std::unordered_map<std::string_view, std::vector<qsizetype>> byId;
        byId.reserve(size_t(m_previous.size()));
        for (qsizetype i = m_previous.size() - 1; i >= 0; --i)
            if (const std::string *id = lenient::textRef(m_previous[i], "id"))
                byId[*id].push_back(i);
        m_taken.assign(size_t(m_previous.size()), 0);
        m_lender.assign(size_t(stored.size()), -1);
        for (qsizetype i = 0; i < stored.size() && !byId.empty(); ++i) {
            const std::string *id = lenient::textRef(stored[i], "id");
            const auto found = id ? byId.find(*id) : byId.end();
            if (found == byId.end() || found->second.empty())
                continue;
            m_lender[size_t(i)] = found->second.back(); // the first of that id
            found->second.pop_back();
            m_taken[size_t(m_lender[size_t(i)])] = 1;
        }
    }

    // A copy of the stored row at `i`.
    Json copyOf(qsizetype i, const Json &stored)
    {
        qsizetype from = m_lender[size_t(i)];
        if (from < 0) {
            while (m_spare < m_previous.size() && m_taken[size_t(m_spare)])
                ++m_spare;
            if (m_spare < m_previous.size()) {
                from = m_spare;
                m_taken[size_t(m_spare)] = 1;
            }
        }
        if (from < 0)
            return stored;
        Json row = std::move(m_previous[from]);
        assignInPlace(row, stored);
        return row;
    }

private:
    QList<Json> m_previous;
    std::vector<char> m_taken;
    std::vector<qsizetype> m_lender;
    qsizetype m_spare = 0;
};

// The rows being overlaid. An entry finds its rows through indexes of the
// row ids, the item ids and the table ids, made when first asked for,
// instead of reading every row: a busy location has hundreds of rows and a
// thousand entries. A removed row is only marked gone until the end, so that
// the indexes stay good. A stored row is read where it is and copied when
// an entry first changes it, or at the end: a row an entry removes (a
// cancelled or merged order) is never copied. The item index holds only the items the entries
// move (a feed holds thousands of items, a queue moves a few): it may name
// rows that no longer hold the item (moved away), and each row named is
// read to be sure.
struct Rows
{
    using Index = std::unordered_map<std::string, std::vector<qsizetype>>;
    // The moved items' ids (pointing into the entries) and the rows that
    // held each, in the order met.
    using ItemIndex = std::unordered_map<std::string_view, std::vector<qsizetype>>;

    static constexpr char kRemoved = 1;
    static constexpr char kEnded = 2;

    // The rows made here; a stored row's place holds null until it is copied.
    QList<Json> list;
    // The stored row while it is not copied, else nullptr.
    std::vector<const Json *> source;
    std::optional<Lenders> lenders;
    std::vector<char> gone;
    std::optional<Index> byId;
    ItemIndex byItem;
    bool itemsIndexed = false;
    std::optional<Index> byTable;

    // Rows of the caller's own. `entries`: what will be applied, read for
    // the items they move.
    template <typename Entries>
    Rows(QList<Json> rows, const Entries &entries)
        : list(std::move(rows))
        , source(size_t(list.size()), nullptr)
        , gone(size_t(list.size()), 0)
    {
        expectMoves(entries);
    }

    // Copies of the stored rows, made over the storage of `previous` (see
    // Lenders); `stored` stays good while these rows live.
    template <typename Entries>
    Rows(const QList<Json> &stored, QList<Json> previous, const Entries &entries)
        : list(stored.size())
        , source(size_t(stored.size()))
        , lenders(std::in_place, stored, std::move(previous))
        , gone(size_t(stored.size()), 0)
    {
        for (qsizetype i = 0; i < stored.size(); ++i)
            source[size_t(i)] = &stored[i];
        expectMoves(entries);
    }

    template <typename Entries> void expectMoves(const Entries &entries)
    {
        for (const auto &each : entries) {
            const Json &entry = entryOf(each);
            if (lenient::textIs(entry, "_kind", outbox::kind::moveItem))
                if (const std::string *id = lenient::textRef(entry, "itemId"))
                    byItem.try_emplace(*id);
        }
    }

    static const Json &entryOf(const Json *entry) { return *entry; }
    template <typename Kind> static const Json &entryOf(const std::pair<const Json *, Kind> &entry)
    {
        return *entry.first;
    }

    bool isGone(qsizetype i) const { return gone[size_t(i)] != 0; }

    qsizetype size() const { return list.size(); }
    const Json &row(qsizetype i) const { return source[size_t(i)] ? *source[size_t(i)] : list[i]; }
    // The row, copied first when it is still the stored one.
    Json &edit(qsizetype i)
    {
        if (const Json *stored = std::exchange(source[size_t(i)], nullptr))
            list[i] = lenders->copyOf(i, *stored);
        return list[i];
    }

    bool holds(qsizetype i, const std::string &itemId) const
    {
        const Json &items = lenient::list(row(i), "items");
        return std::any_of(items.begin(), items.end(),
                           [&](const Json &item) { return lenient::textIs(item, "id", itemId); });
    }

    void indexRow(qsizetype i)
    {
        if (const std::string *id = lenient::textRef(row(i), "id"))
            (*byId)[*id].push_back(i);
    }

    void indexItems(qsizetype i, const Json &items)
    {
        for (const Json &item : items)
            if (const std::string *id = lenient::textRef(item, "id"))
                if (const auto found = byItem.find(*id); found != byItem.end())
                    if (found->second.empty() || found->second.back() != i)
                        found->second.push_back(i);
    }

    void indexTable(qsizetype i)
    {
        if (const std::string *table = lenient::textRef(row(i), "tableId"))
            (*byTable)[*table].push_back(i);
    }

    template <typename Each>
    static const std::vector<qsizetype> &lookUp(std::optional<Index> &index, qsizetype size, Each each,
                                                const std::string &key)
    {
        static const std::vector<qsizetype> none;
        if (!index) {
            index.emplace();
            for (qsizetype i = 0; i < size; ++i)
                each(i);
        }
        const auto found = index->find(key);
        return found == index->end() ? none : found->second;
    }

    // The rows still here that hold the item, in their order.
    std::vector<qsizetype> holding(const std::string &itemId)
    {
        if (!itemsIndexed) {
            itemsIndexed = true;
            if (!byItem.empty())
                for (qsizetype i = 0; i < size(); ++i)
                    indexItems(i, lenient::list(row(i), "items"));
        }
        const auto found = byItem.find(itemId);
        if (found == byItem.end())
            return {};
        std::vector<qsizetype> at = found->second;
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
        std::erase_if(at, [&](qsizetype i) { return isGone(i) || !holds(i, itemId); });
        return at;
    }

    // Calls fn with the index of each row still here whose id is `id`.
    template <typename Fn> void withId(const std::string &id, Fn fn)
    {
        const std::vector<qsizetype> at = // fn may add rows
            lookUp(
                byId, size(), [this](qsizetype i) { indexRow(i); }, id);
        for (const qsizetype i : at)
            if (!isGone(i))
                fn(i);
    }

    // The last row still here at the table, or -1.
    qsizetype lastAt(const std::string &table)
    {
        const std::vector<qsizetype> &at = lookUp(
            byTable, size(), [this](qsizetype i) { indexTable(i); }, table);
        for (auto it = at.rbegin(); it != at.rend(); ++it)
            if (!isGone(*it))
                return *it;
        return -1;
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
        source.push_back(nullptr);
        gone.push_back(0);
        const qsizetype i = list.size() - 1;
        if (byId)
            indexRow(i);
        if (itemsIndexed)
            indexItems(i, lenient::list(list[i], "items"));
        if (byTable)
            indexTable(i);
    }

    void remove(qsizetype i) { gone[size_t(i)] = kRemoved; }
    // Gone for a hand-out ("completed"): a later status of the same order
    // (the hand-out taken back) brings it back.
    void end(qsizetype i) { gone[size_t(i)] = kEnded; }

    void reviveEnded(const std::string &id)
    {
        const std::vector<qsizetype> &at = lookUp(
            byId, size(), [this](qsizetype i) { indexRow(i); }, id);
        for (const qsizetype i : at)
            if (gone[size_t(i)] == kEnded)
                gone[size_t(i)] = 0;
    }

    void appendItems(qsizetype i, const Json &items)
    {
        Json &target = itemsOf(edit(i));
        for (const Json &item : items)
            target.push_back(item);
        if (itemsIndexed)
            indexItems(i, items);
    }

    // The rows still here, in their order.
    QList<Json> take()
    {
        QList<Json> out;
        out.reserve(list.size());
        for (qsizetype i = 0; i < size(); ++i)
            if (!isGone(i))
                out.append(std::move(edit(i)));
        return out;
    }
};

void moveItem(Rows &rows, const Json &entry)
{
    const std::string *itemId = lenient::textRef(entry, "itemId");
    qsizetype source = -1; // the last row the item left
    if (itemId) {
        for (const qsizetype i : rows.holding(*itemId)) {
            Json &list = itemsOf(rows.edit(i));
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const Json &item) { return lenient::textIs(item, "id", *itemId); }),
                       list.end());
            if (list.empty())
                rows.remove(i);
            source = i;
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
        if (const qsizetype i = rows.lastAt(*toTable); i >= 0) {
            rows.appendItems(i, Json::array({std::move(moved)}));
            return;
        }
    }
    if (source < 0)
        return;
    // A row of its own, made from the row the item left (whose items it
    // does not keep).
    Json row = Json::object();
    const Json &from = rows.row(source);
    reserveMembers(row, from.size() + 4);
    for (const auto &[key, value] : from.items())
        row[key] = key == "items" ? Json(nullptr) : value;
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
        const bool ends = kind == Kind::OrderStatus && endsTheOrder(status);
        if (kind == Kind::OrderStatus && !ends)
            rows.reviveEnded(*orderId);
        rows.withId(*orderId, [&](qsizetype i) {
            if (ends) {
                // Only a hand-out is taken back (the pickup screen's undo);
                // a closed or cancelled order stays gone.
                if (status->get_ref<const std::string &>() == "completed")
                    rows.end(i);
                else
                    rows.remove(i);
                return;
            }
            Json &row = rows.edit(i);
            if (kind == Kind::OrderStatus) {
                row["status"] = status ? *status : Json(nullptr);
                return;
            }
            for (Json &item : itemsOf(row)) {
                const std::string *id = lenient::textRef(item, "id");
                if (id && itemIds.count(*id))
                    item["prepStatus"] = status ? *status : Json(nullptr);
            }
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
            rows.edit(i)["heldCourse"] = nullptr;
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

QList<Json> overlayFeed(const QList<Json> &stored, const QList<Json> &entries, QList<Json> previous)
{
    QList<std::pair<const Json *, Kind>> applying;
    for (const Json &entry : entries)
        if (const Kind kind = feedKind(entry); kind != Kind::None)
            applying.append({&entry, kind});
    if (applying.isEmpty())
        return stored;
    Rows rows(stored, std::move(previous), applying);
    for (const auto &[entry, kind] : applying)
        applyInPlace(rows, *entry, kind);
    return rows.take();
}

QList<Json> applyToFeed(const QList<Json> &rows, const Json &entry)
{
    Rows copy(rows, {}, std::array{&entry});
    applyInPlace(copy, entry, feedKind(entry));
    return copy.take();
}

QList<Json> applyToFeed(QList<Json> rows, const QList<const Json *> &entries)
{
    Rows working(std::move(rows), entries);
    for (const Json *entry : entries)
        applyInPlace(working, *entry, feedKind(*entry));
    return working.take();
}

bool reopensOrder(const Json &entry)
{
    return feedKind(entry) == Kind::OrderStatus && !endsTheOrder(lenient::member(entry, "status"));
}

bool appliesAgain(const Json &entry)
{
    const Kind kind = feedKind(entry);
    return kind == Kind::OrderStatus || kind == Kind::ItemsStatus || kind == Kind::CancelOrder;
}

int countNewOrders(const QList<Json> &stored)
{
    return int(std::count_if(stored.begin(), stored.end(), [](const Json &row) {
        return lenient::textIs(row, "status", "new") && !lenient::textIs(row, "source", "pos");
    }));
}

} // namespace velk::sync
