/*
 * Merges another busy table's orders into this one and moves single items between tables. Both
 * check the user's right first, gather the choices and the tabs they need, and create the client
 * keys before anything is sent. outcomeOf reduces a request to taken, refused or unanswered: a
 * refusal ends the action, while no answer leads to the outbox if offline operations are allowed.
 * A tab that is the device's copy skips the direct request altogether. The tables are refreshed
 * only after the service has taken the whole change.
 */
#include "floor/table_flows.h"

#include "core/json.h"
#include "core/menu/menu.h"
#include "core/service/api_rejected.h"
#include "core/service/order_requests.h"
#include "core/uuid.h"
#include "floor/tab_item_name.h"
#include "i18n/floor_l.h"
#include "i18n/offline_ops_l.h"
#include "i18n/string_table.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace velk::floor {

namespace {

bool offlineOpsOn(const Menu *menu)
{
    return menu && menu->capabilities.offlineOps;
}

// Either right is enough for both merging and moving.
bool mayChangeOrders(const RosterUser &user)
{
    return user.has(u"order.move_merge"_s) || user.has(u"order.edit_after_precheck"_s);
}

// Kept out of the coroutines: the compiler cannot hold an initializer list
// across a suspension point.
QString mergeTitle(const QString &table)
{
    return fmt(floorL().pickMergeTarget, {{u"table"_s, table}});
}

QString mergedText(const QString &text, const QString &source, const QString &table)
{
    return fmt(text, {{u"source"_s, source}, {u"table"_s, table}});
}

QString movedText(const QString &text, const QString &item, const QString &table)
{
    return fmt(text, {{u"item"_s, item}, {u"table"_s, table}});
}

// One request's outcome: the service took it, refused it (with its text),
// or gave no answer (none of the two).
struct Outcome
{
    bool taken = false;
    std::optional<QString> refusal;
};

QCoro::Task<Outcome> outcomeOf(QCoro::Task<Json> request)
{
    Outcome outcome;
    try {
        co_await std::move(request);
        // Set only once the wait has returned without throwing; what the service answered is not
        // looked at.
        outcome.taken = true;
    } catch (const ApiRejected &rejected) {
        // Kept apart from the general handler below, because callers show a refusal and stop,
        // while an unanswered request may still be queued.
        outcome.refusal = rejected.text();
    } catch (const std::exception &) {
        // No connection, a time-out, a server error: no answer.
    }
    co_return outcome;
}

} // namespace

QString TableFlows::moveLabel(const TableTab::Item &item, const QString &receiptLanguage)
{
    return json::numberText(item.quantity) + u" x "_s + tabItemName(item.name, receiptLanguage);
}

// Writes one entry per source order, from `first` to the end. With three orders and `first` at 1,
// orders 1 and 2 are stored under keys[1] and keys[2]. Stops at the first entry that cannot be
// stored and does not take back those before it.
bool TableFlows::queueMerges(const MenuTable &table, const MenuTable &source, const TableTab &from,
                             const QString &targetRef, const QStringList &keys, qsizetype first) const
{
    Outbox &outbox = m_store.outbox();
    for (qsizetype i = first; i < from.orders.size(); ++i) {
        Json items = Json::array();
        // Each item goes in as the JSON it was read from, not rebuilt from the parsed fields.
        for (const TableTab::Item &item : from.orders[i].items)
            items.push_back(item.json);
        if (!outbox.enqueueMerge({.orderRef = targetRef,
                                  .fromTableId = source.id,
                                  .items = std::move(items),
                                  .sourceRef = from.orders[i].ref(),
                                  .tableId = table.id,
                                  .userId = m_user.id,
                                  .clientUuid = keys.value(i)}))
            return false;
    }
    return true;
}

QCoro::Task<> TableFlows::mergeTable(MenuTable table)
{
    QPointer<TableFlows> self(this);
    const FloorL &texts = floorL();
    // Asked before any dialog or request, since the sheet lists the action without looking at this
    // right.
    if (!mayChangeOrders(m_user)) {
        toast(texts.noMoveRights, true);
        co_return;
    }
    QList<MenuTable> candidates;
    // Holding the shared pointer keeps this menu alive during the loop. The candidates are copies,
    // so they remain valid through the waits that follow.
    if (const std::shared_ptr<const Menu> menu = m_store.menu()) {
        for (const MenuTable &other : menu->tables)
            if (other.id != table.id && m_floor.busy(other.id))
                candidates.append(other);
    }
    if (candidates.isEmpty()) {
        toast(texts.noOtherBusyTables);
        co_return;
    }
    QStringList names;
    for (const MenuTable &other : candidates)
        names.append(other.name);
    const std::optional<int> chosen = co_await m_seam.pickOption(mergeTitle(table.name), names);
    if (!self || !chosen || *chosen < 0 || *chosen >= candidates.size())
        co_return;
    const MenuTable source = candidates[*chosen];
    // Read once, so that reading a device copy and queueing later follow the same answer even if
    // the menu changes during the waits.
    const bool offlineOps = offlineOpsOn(m_store.menu().get());
    const std::optional<TableTab> target = co_await this->tab(table, offlineOps);
    if (!self || !target)
        co_return;
    // The second tab is read only when the first one was had, so a failure shows one toast, not
    // two.
    const std::optional<TableTab> from = co_await this->tab(source, offlineOps);
    if (!self || !from)
        co_return;
    // Paid or emptied meanwhile: nothing to merge, nothing to say.
    if (target->orders.isEmpty() || from->orders.isEmpty())
        co_return;
    // Fixed before the first request, so every source order joins the same target order.
    const QString targetRef = target->orders.last().ref();
    // One key per source, the same for its direct request and its entry.
    QStringList keys;
    for (qsizetype i = 0; i < from->orders.size(); ++i)
        keys.append(newUuid());

    // Index of the first source order that still has to go through the outbox. It stays 0 when
    // either tab is a device copy, so all of them are queued.
    qsizetype queueFrom = 0;
    if (!target->offline && !from->offline) {
        // Starts as "nothing left to queue"; only an unanswered request lowers it. With three
        // orders and no answer for index 1, order 0 is merged directly, queueFrom becomes 1, and
        // orders 1 and 2 are queued.
        queueFrom = from->orders.size();
        for (qsizetype i = 0; i < from->orders.size(); ++i) {
            // Sent one at a time, each after the previous answer, which keeps the tab's order and
            // makes the point of failure a single index.
            const Outcome outcome = co_await outcomeOf(
                OrderRequests(m_api).mergeOrder(targetRef, from->orders[i].ref(), m_user.id, keys[i]));
            if (!self)
                co_return;
            if (outcome.taken)
                continue;
            // Those merged so far stay merged; the rest follow through the
            // outbox in the same order, or the user repeats the action.
            if (outcome.refusal || !offlineOps) {
                // Shows the service's own text for a refusal, and the connection text when there
                // was no answer and queueing is not allowed.
                toast(outcome.refusal.value_or(texts.noConnection), true);
                co_return;
            }
            queueFrom = i;
            break;
        }
        // True only when the service took every order; a break above leaves a smaller index.
        if (queueFrom == from->orders.size()) {
            toast(mergedText(texts.tablesMerged, source.name, table.name));
            co_await refresh();
            co_return;
        }
    }
    if (!queueMerges(table, source, *from, targetRef, keys, queueFrom)) {
        toast(texts.noConnection, true);
        co_return;
    }
    toast(mergedText(offlineOpsL().mergedOffline, source.name, table.name));
}

QCoro::Task<> TableFlows::moveItem(MenuTable table)
{
    QPointer<TableFlows> self(this);
    const FloorL &texts = floorL();
    if (!mayChangeOrders(m_user)) {
        toast(texts.noMoveRights, true);
        co_return;
    }
    const bool offlineOps = offlineOpsOn(m_store.menu().get());
    // `this->` is needed because the new variable hides the method of the same name, even within
    // its own initializer.
    const std::optional<TableTab> tab = co_await this->tab(table, offlineOps);
    if (!self || !tab)
        co_return;
    // Flattening the orders into one list loses which order an item belongs to, so its order's id
    // travels with it.
    struct Candidate
    {
        TableTab::Item item;
        QString orderId;
    };
    QList<Candidate> candidates;
    for (const TableTab::Order &order : tab->orders)
        for (const TableTab::Item &item : order.items)
            candidates.append({item, order.id.value_or(QString())});
    if (candidates.isEmpty()) {
        toast(texts.noItemsYet);
        co_return;
    }
    // Kept for the closing toast too, so the item is named there as it was in the chooser.
    const QString language = receiptLanguage(m_store.menu().get());
    QStringList labels;
    for (const Candidate &candidate : candidates)
        labels.append(moveLabel(candidate.item, language));
    const std::optional<int> pickedItem = co_await m_seam.pickOption(texts.pickItemToMove, labels);
    if (!self || !pickedItem || *pickedItem < 0 || *pickedItem >= candidates.size())
        co_return;
    const Candidate moved = candidates[*pickedItem];
    const QString itemId = moved.item.id.value_or(QString());
    // A missing id and an empty one are treated alike. The check comes before the target question,
    // so the user does not pick a table in vain.
    if (itemId.isEmpty() || moved.orderId.isEmpty()) {
        // The service does not hold the item (or its order) yet: there is
        // nothing it could move.
        toast(offlineOpsL().itemNotSynced, true);
        co_return;
    }
    QList<MenuTable> targets;
    if (const std::shared_ptr<const Menu> menu = m_store.menu()) {
        // Unlike merging, any other table of the menu qualifies, whether it is busy or not.
        for (const MenuTable &other : menu->tables)
            if (other.id != table.id)
                targets.append(other);
    }
    if (targets.isEmpty()) {
        toast(texts.noOtherTables, true);
        co_return;
    }
    QStringList names;
    for (const MenuTable &other : targets)
        names.append(other.name);
    const std::optional<int> pickedTable = co_await m_seam.pickOption(texts.pickMoveTarget, names);
    if (!self || !pickedTable || *pickedTable < 0 || *pickedTable >= targets.size())
        co_return;
    const MenuTable target = targets[*pickedTable];
    const QString itemName = tabItemName(moved.item.name, language);
    // Created before the request and the entry part ways, so that both carry the same key.
    const QString key = newUuid();

    // A device copy is read only where offline operations are allowed, so the way straight to the
    // outbox needs no further check of that.
    if (!tab->offline) {
        const Outcome outcome = co_await outcomeOf(
            OrderRequests(m_api).moveOrderItem(moved.orderId, itemId, target.id, m_user.id, key));
        if (!self)
            co_return;
        if (outcome.taken) {
            toast(movedText(texts.itemMoved, itemName, target.name));
            co_await refresh();
            co_return;
        }
        if (outcome.refusal || !offlineOps) {
            toast(outcome.refusal.value_or(texts.noConnection), true);
            co_return;
        }
    }
    // Remains false both when the outbox declines the entry and when building it throws, so the
    // two cases end in the same message below.
    bool stored = false;
    try {
        stored = m_store.outbox().enqueueMoveItem({.tableId = table.id,
                                                   .item = moved.item.json,
                                                   .orderId = moved.orderId,
                                                   .toTableId = target.id,
                                                   .toTableName = target.name,
                                                   .userId = m_user.id,
                                                   .clientUuid = key});
    } catch (const std::exception &) {
        // An item whose object lost its id cannot be replayed: not stored.
    }
    if (!stored) {
        toast(texts.noConnection, true);
        co_return;
    }
    toast(movedText(offlineOpsL().movedOffline, itemName, target.name));
}

} // namespace velk::floor
