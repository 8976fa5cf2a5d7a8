/*
 * Runs the sync overlays on fixed JSON rows and queues of offline operations, and compares what
 * comes back with hand-written results. Qt Test pairs a test slot with the slot of the same name
 * ending in _data, which fills its table of cases, and runs the test once per row. The feed, tab
 * and tables tests also compare the inputs with freshly parsed copies, since an overlay must leave
 * them unchanged. Feed and table views are built a second time over unrelated old rows, so
 * leftovers of reused storage would show. The remaining tests cover guest shares, in-place
 * assignment and operation titles.
 */
#include "sync_fixture.h"
#include "test_main.h"

#include "sync/assign_in_place.h"
#include "sync/feed_overlay.h"
#include "sync/offline_op_title.h"
#include "sync/offline_ops.h"
#include "sync/table_overlay.h"

#include <QTest>

#include <algorithm>

#include <nlohmann/json.hpp>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

Json parsed(const QByteArray &text)
{
    return json::parse(text);
}

// Splits a JSON array into the list shape in which the overlays take both rows and queue entries;
// "[]" gives an empty list.
QList<Json> listOf(const QByteArray &text)
{
    QList<Json> out;
    for (const Json &item : json::parse(text))
        out.append(item);
    return out;
}

// Compared without regard to key order: the overlays keep a row's keys where
// they were, which is no part of what they promise.
QByteArray canon(const Json &value)
{
    // nlohmann::json keeps object keys sorted, so parsing the dump again brings both sides to one
    // key order, while the order of lists still counts. Numbers are compared as text: 9999 and
    // 9999.0 differ, so a whole sum has to stay an integer.
    return QByteArray::fromStdString(nlohmann::json::parse(value.dump()).dump());
}

QByteArray canon(const std::optional<Json> &value)
{
    // No value and a JSON null give the same text here, so a check that must tell them apart has
    // to look at the optional itself, as compareTab does.
    return value ? canon(*value) : QByteArray("null");
}

QByteArray canon(const QList<Json> &values)
{
    // Wrapping the rows in one array lets a whole list be compared with an expected array in a
    // single step, row order and row count included.
    Json array = Json::array();
    for (const Json &v : values)
        array.push_back(v);
    return canon(array);
}

// The demo menu's names as the overlays see them; an unknown id reads "?".
Json productName(const QString &id)
{
    // The three answers differ in shape on purpose of the cases below: two languages, Russian
    // alone, and a placeholder that is still a map of languages rather than a null.
    if (id == u"p-lagman")
        return Json{{"ru", "Лагман"}, {"en", "Lagman"}};
    if (id == u"p-tea")
        return Json{{"ru", "Чай"}};
    return Json{{"ru", "?"}};
}

// Every key the expected object names must be the result's, "<absent>"
// meaning the key is missing; none expected as JSON null.
void compareTab(const std::optional<Json> &actual, const Json &expected)
{
    // An expected null demands an empty optional, not a tab holding null. The Qt Test macros
    // return from the function they stand in, so a failure here leaves compareTab and the caller
    // still runs its own checks.
    if (expected.is_null()) {
        QVERIFY2(!actual, canon(actual).constData());
        return;
    }
    QVERIFY2(actual, "no tab");
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // Keys of the tab that the expected object does not name are ignored, so a case can state
        // just what it is about. A named value is compared whole: an extra key inside an order or
        // an item fails the case.
        const auto found = actual->find(it.key());
        if (it->is_string() && it->get<std::string>() == "<absent>") {
            QVERIFY2(found == actual->end(), it.key().c_str());
            continue;
        }
        QVERIFY2(found != actual->end(), it.key().c_str());
        QCOMPARE(canon(*found), canon(*it));
    }
}

// Rows of a view made before, each unlike what it is made over next: a key
// more, an item of a kind the new rows lack, a line of another shape first
// and the rows in reverse order, with one row no new row claims.
QList<Json> unlikeRows(QList<Json> rows)
{
    QList<Json> out;
    // The parameter is a copy, so moving rows out of it leaves the caller's list intact. Walking
    // backwards puts the last row first, which means an overlay that reuses rows by position meets
    // a row of another order or table whenever there are two or more.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        Json row = std::move(*it);
        if (!row.is_object())
            continue;
        // This key must be gone from the new view. A row that is overwritten key by key without
        // dropping the surplus would keep it and fail the comparison.
        row["stale"] = "a text longer than any the new rows hold";
        // Items that are missing or not a list start as an empty list, so the additions below work
        // for such rows too.
        Json items = row.contains("items") && row["items"].is_array() ? row["items"] : Json::array();
        // The number in front moves each old item one place on. A row with i1 and i2 becomes 7,
        // i1, i2 and two added objects, so reuse by position first meets a value that is no object
        // at all.
        items.insert(items.begin(), Json(7));
        // An item without an id, whose name has its languages in another order and one language
        // more than the demo names.
        items.push_back(Json{{"quantity", 2}, {"name", {{"uz", "x"}, {"ru", "y"}, {"en", "z"}}}});
        // A firing time and a list that the new items lack: either would show up in the result if
        // an old item were reused without being cleared.
        items.push_back(
            Json{{"id", "stale-item"}, {"firedAt", "2000-01-01T00:00:00.000Z"}, {"extra", {1, 2}}});
        row["items"] = std::move(items);
        out.append(std::move(row));
    }
    // Its id and table match no row of the cases, so a view that keeps old rows it did not claim
    // ends up one row too long.
    out.append(Json{{"id", "unclaimed"}, {"tableId", "unclaimed"}, {"items", {{{"id", "u1"}}}}});
    return out;
}

// The base for the feed cases. The second order carries the "client:" form of an id made on the
// device, holds course 2 and has a single item, so taking that item away empties the row.
const char kFeed[] = R"([
  {"id": "o1", "status": "cooking", "source": "pos", "tableId": "t1", "tableName": "Стол 1",
   "items": [{"id": "i1", "prepStatus": "new", "firedAt": "F"}, {"id": "i2", "prepStatus": "new", "firedAt": "F"}]},
  {"id": "client:u2", "status": "new", "tableId": "t2", "tableName": "Стол 2", "heldCourse": 2,
   "items": [{"id": "i3", "prepStatus": "ready", "firedAt": "F"}]}
])";

} // namespace

// The orders feed, the table's tab and the table summary with the outbox's
// pending entries laid over them, and the titles of queued operations.
class OfflineOverlaysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the stored feed, the queue, the client ids of entries to leave out and the
    // feed to be shown. The same table serves feedInSteps, so a case added here is also tried with
    // its queue cut at each point.
    void feed_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QByteArray>("entries");
        // Client ids of entries that the main till already holds. The test hands them to
        // overlayEntries, which filters the queue before the overlay sees it.
        QTest::addColumn<QStringList>("hubQueued");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray feed = kFeed;
        const Json base = json::parse(feed);
        // Writes an expected feed as an edit of the base. It edits a copy, so a case cannot affect
        // the one after it, and what the edit does not mention must come out unchanged.
        const auto with = [&base](const std::function<void(Json &)> &edit) {
            Json rows = base;
            edit(rows);
            return QByteArray::fromStdString(rows.dump());
        };

        // An entry without "_kind" is a new order. The feed stays as it was even though table t1
        // already has a row the order could have joined.
        QTest::newRow("a pending new order is not in the feed")
            << feed
            << QByteArray(R"([{"clientUuid": "c9", "tableId": "t1", "lines": [{"productId": "p-tea"}]}])")
            << QStringList() << feed;
        // i1 goes from new to in_progress to ready, while i2 in the same order stays new, because
        // the entries name i1 alone.
        QTest::newRow("two item states apply in order, the later wins")
            << feed
            << QByteArray(
                   R"([{"_kind": "items_status", "orderId": "o1", "itemIds": ["i1"], "status": "in_progress"},
                              {"_kind": "items_status", "orderId": "o1", "itemIds": ["i1"], "status": "ready"}])")
            << QStringList() << with([](Json &r) { r[0]["items"][0]["prepStatus"] = "ready"; });
        QTest::newRow("an order status by id")
            << feed << QByteArray(R"([{"_kind": "order_status", "orderId": "o1", "status": "served"}])")
            << QStringList() << with([](Json &r) { r[0]["status"] = "served"; });
        // The feed holds active orders only, as the service's does.
        QTest::newRow("a completed, cancelled or closed order leaves the feed")
            << feed << QByteArray(R"([{"_kind": "order_status", "orderId": "o1", "status": "completed"},
                              {"_kind": "order_status", "orderId": "client:u2", "status": "cancelled"}])")
            << QStringList() << QByteArray("[]");
        // "closed" is final: the row stays away although a "ready" is queued behind it. The next
        // case differs in its first status alone, "completed", which can be undone.
        QTest::newRow("a later status does not bring a closed order back")
            << feed << QByteArray(R"([{"_kind": "order_status", "orderId": "o1", "status": "closed"},
                              {"_kind": "order_status", "orderId": "o1", "status": "ready"}])")
            << QStringList() << with([](Json &r) { r.erase(0); });
        // The pickup screen's undo of a hand-out, queued behind it.
        QTest::newRow("a hand-out taken back brings the order back")
            << feed << QByteArray(R"([{"_kind": "order_status", "orderId": "o1", "status": "completed"},
                              {"_kind": "order_status", "orderId": "o1", "status": "ready"}])")
            << QStringList() << with([](Json &r) { r[0]["status"] = "ready"; });
        // A reference is accepted in the same form as the row's id, and in the next case as the
        // part after "client:". Both must find the row "client:u2".
        QTest::newRow("cancel by a client: reference")
            << feed << QByteArray(R"([{"_kind": "cancel_order", "orderRef": "client:u2"}])") << QStringList()
            << with([](Json &r) { r.erase(1); });
        QTest::newRow("cancel by the bare client id")
            << feed << QByteArray(R"([{"_kind": "cancel_order", "orderRef": "u2"}])") << QStringList()
            << with([](Json &r) { r.erase(1); });
        // Covers a reference that matches nothing and an entry with no reference at all; neither
        // may remove a row.
        QTest::newRow("cancel of an unknown order")
            << feed
            << QByteArray(R"([{"_kind": "cancel_order", "orderRef": "o7"}, {"_kind": "cancel_order"}])")
            << QStringList() << feed;
        // t2 loses its last item, so its row goes, and a new row appears at the end for t5. Its id
        // is "client:" followed by newOrderClientUuid, giving "client:n1". The item came without a
        // prepStatus, so it starts as "new".
        QTest::newRow("moving the only item to a table without a row")
            << feed
            << QByteArray(R"([{"_kind": "move_item", "tableId": "t2", "itemId": "i3", "toTableId": "t5",
                               "toTableName": "Стол 5", "newOrderClientUuid": "n1",
                               "item": {"id": "i3", "firedAt": "F"}}])")
            << QStringList() << with([](Json &r) {
                   // The copy is taken before the erase because the new row keeps the source row's
                   // remaining keys, such as its status and heldCourse of 2.
                   Json row = r[1];
                   r.erase(1);
                   row["id"] = "client:n1";
                   row["tableId"] = "t5";
                   row["tableName"] = "Стол 5";
                   row["items"] = Json::array({Json{{"id", "i3"}, {"firedAt", "F"}, {"prepStatus", "new"}}});
                   r.push_back(row);
               });
        // With a row for t2 present, no order "client:n1" is made: the item is appended to the row
        // that is there. Its own prepStatus of "ready" survives, as the default applies to items
        // without one.
        QTest::newRow("moving to a table that has a row")
            << feed
            << QByteArray(R"([{"_kind": "move_item", "tableId": "t1", "itemId": "i1", "toTableId": "t2",
                               "newOrderClientUuid": "n1", "item": {"id": "i1", "firedAt": "F", "prepStatus": "ready"}}])")
            << QStringList() << with([](Json &r) {
                   r[0]["items"].erase(0);
                   r[1]["items"].push_back(Json{{"id", "i1"}, {"firedAt", "F"}, {"prepStatus", "ready"}});
               });
        // i2 comes without "firedAt", so the kitchen feed does not show it at its new table, but
        // it still has to leave t1, where i1 remains.
        QTest::newRow("an unfired item moved leaves its row and goes nowhere")
            << feed
            << QByteArray(R"([{"_kind": "move_item", "tableId": "t1", "itemId": "i2", "toTableId": "t2",
                               "item": {"id": "i2"}}])")
            << QStringList() << with([](Json &r) { r[0]["items"].erase(1); });
        // i4 has a firing time and joins the row; i5 has none and is left out. heldCourse changes
        // from 2 to null, and the key itself stays in the row.
        QTest::newRow("course fired: fired items added, nothing held")
            << feed << QByteArray(R"([{"_kind": "fire_course", "orderRef": "u2", "course": 2,
                               "items": [{"id": "i4", "firedAt": "G"}, {"id": "i5"}]}])")
            << QStringList() << with([](Json &r) {
                   r[1]["items"].push_back(Json{{"id", "i4"}, {"firedAt", "G"}, {"prepStatus", "new"}});
                   r[1]["heldCourse"] = nullptr;
               });
        // Row u2 disappears and i3 arrives in o1 with its state kept. i6 was never fired, so the
        // feed gets no trace of it.
        QTest::newRow("merge: the source row goes, the target gets the fired items")
            << feed << QByteArray(R"([{"_kind": "merge", "sourceRef": "client:u2", "orderRef": "o1",
                               "items": [{"id": "i3", "firedAt": "F", "prepStatus": "ready"}, {"id": "i6"}]}])")
            << QStringList() << with([](Json &r) {
                   r.erase(1);
                   r[0]["items"].push_back(Json{{"id", "i3"}, {"firedAt", "F"}, {"prepStatus", "ready"}});
               });
        // h1 is in the held set, so o1 stays "cooking" instead of turning "served". h2 is not, so
        // its cancel still removes the second row: the filter works entry by entry, not on the
        // whole queue.
        QTest::newRow("an entry the main till holds is left out")
            << feed
            << QByteArray(
                   R"([{"_kind": "order_status", "orderId": "o1", "status": "served", "clientUuid": "h1"},
                                      {"_kind": "cancel_order", "orderRef": "u2", "clientUuid": "h2"}])")
            << QStringList{QStringLiteral("h1")} << with([](Json &r) { r.erase(1); });
        // Includes a kind that does not exist, which must be passed over like the payments rather
        // than stop the overlay.
        QTest::newRow("kinds that leave the feed alone")
            << feed
            << QByteArray(
                   R"([{"_kind": "close_tab", "tableId": "t1"}, {"_kind": "pay_guest", "tableId": "t1"},
                              {"_kind": "precheck", "orderId": "o1"}, {"_kind": "refund"}, {"_kind": "nonsense"}])")
            << QStringList() << feed;
        // Items that are a text become an empty list in the view. The row with id 5 stays as it
        // is, although two entries name the number 5, because ids and references count only as
        // texts.
        QTest::newRow("wrong types read as absent")
            << QByteArray(R"([{"id": "o1", "items": "text"}, {"id": 5, "items": [{"id": "i1"}]}])")
            << QByteArray(R"([{"_kind": "items_status", "orderId": "o1", "itemIds": "i1", "status": "ready"},
                              {"_kind": "cancel_order", "orderRef": 5}, {"_kind": "order_status", "orderId": 5},
                              {"_kind": "move_item", "itemId": 7, "item": "text"}])")
            << QStringList()
            << QByteArray(R"([{"id": "o1", "items": []}, {"id": 5, "items": [{"id": "i1"}]}])");
    }

    void feed()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QByteArray, entries);
        QFETCH(QStringList, hubQueued);
        QFETCH(QByteArray, expected);
        const QList<Json> stored = listOf(feed);
        const QList<Json> outbox = listOf(entries);
        // A set for the filter; the list in the table is just easier to write down.
        const QSet<QString> held(hubQueued.begin(), hubQueued.end());
        const QList<Json> viewed = overlayFeed(stored, overlayEntries(outbox, held));
        QCOMPARE(canon(viewed), canon(parsed(expected)));
        // Compared with a new parse of the text, not with another copy of the list, since QList
        // copies share storage until one is written to and could hide a change made behind it.
        QCOMPARE(canon(stored), canon(parsed(feed))); // the stored feed stays as it was
        QCOMPARE(canon(outbox), canon(parsed(entries)));
        // Made over the storage of a view unlike it, it shows the same.
        QCOMPARE(canon(overlayFeed(stored, overlayEntries(outbox, held), unlikeRows(viewed))),
                 canon(parsed(expected)));
        QCOMPARE(canon(stored), canon(parsed(feed)));
    }

    // A view made once and then given the entries queued since shows what a
    // view made from all of them shows, wherever the queue was cut.
    void feedInSteps_data() { feed_data(); }

    void feedInSteps()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QByteArray, entries);
        QFETCH(QStringList, hubQueued);
        const QList<Json> stored = listOf(feed);
        const QSet<QString> held(hubQueued.begin(), hubQueued.end());
        // Has to stay alive and unchanged through the loop, as the later entries are passed on as
        // pointers into it.
        const QList<Json> applied = overlayEntries(listOf(entries), held);
        // The reference is the view made from the whole queue at once. That this view is itself
        // right is the business of the feed test.
        const QByteArray whole = canon(overlayFeed(stored, applied));
        // Both ends are included. Two entries give the cuts 0, 1 and 2: everything applied later,
        // one on each side, and nothing left to apply.
        for (qsizetype cut = 0; cut <= applied.size(); ++cut) {
            // A view from which an order was dropped no longer has the row to bring back, so an
            // entry that reopens an order cannot be applied on top of it. Cuts with such an entry
            // in the later part are skipped.
            QList<const Json *> later;
            for (qsizetype i = cut; i < applied.size(); ++i)
                later.append(&applied[i]);
            // Such a view is made again from the stored feed (see applyToFeed).
            if (std::any_of(later.begin(), later.end(), [](const Json *e) { return reopensOrder(*e); }))
                continue;
            const QList<Json> stepped = applyToFeed(overlayFeed(stored, applied.first(cut)), later);
            // The row name identifies the case but not the cut, so the message adds it.
            QVERIFY2(canon(stepped) == whole, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        }
    }

    void applyToFeedLeavesItsInputs()
    {
        const QList<Json> rows = listOf(kFeed);
        // This overload takes a single entry. Naming i2, the second item, also shows that the
        // state goes to the item with that id and not simply to the first one.
        const Json entry = {
            {"_kind", "items_status"}, {"orderId", "o1"}, {"itemIds", {"i2"}}, {"status", "ready"}};
        const QList<Json> after = applyToFeed(rows, entry);
        QCOMPARE(canon(rows), canon(parsed(kFeed)));
        // canon gives JSON text, so a string comes back with its quotation marks.
        QCOMPARE(canon(after[0]["items"][1]["prepStatus"]), QByteArray("\"ready\""));
    }

    // Three rows have the status "new" but two are counted, so the status alone does not decide:
    // the source has its part in it. A status that is a number must not count or fail.
    void newOrdersCount()
    {
        const QList<Json> rows =
            listOf(R"([{"status": "new", "source": "delivery"}, {"status": "new", "source": "pos"},
                                             {"status": "new"}, {"status": "cooking", "source": "web"}, {"status": 5}])");
        QCOMPARE(countNewOrders(rows), 2);
    }

    // An empty base, written as null, means the table has no tab yet. Expected objects may be
    // partial, see compareTab.
    void tab_data()
    {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QByteArray>("expected");

        // One order, one item and one guest, so a single entry is enough to empty or settle this
        // tab.
        const QByteArray open = R"({"orders": [{"id": "o1", "total": 10000,
            "items": [{"id": "i1", "name": {"ru": "Чай"}, "quantity": 1, "unitPrice": 10000, "guest": 1}]}],
            "total": 10000, "waiterName": "Дилноза"})";
        // The total agrees with the lines: 2 x 3000 for guest 1 plus 1 x 6000 for guest 2 makes
        // 12000. The second line has a course and the first has none, which decides what counts as
        // fired.
        const QByteArray newOrder =
            R"({"clientUuid": "c1", "tableId": "t1", "total": 12000, "createdAt": "T1",
            "guestCount": 2, "lines": [{"productId": "p-lagman", "quantity": 2, "unitPrice": 3000, "guest": 1},
                                       {"productId": "p-x", "quantity": 1, "unitPrice": 6000, "guest": 2, "course": 2}]})";

        // A new order, a move or a merge could concern t1; a cash entry and the closing of t2 do
        // not. The tab must not even gain the "offline" mark.
        QTest::newRow("no touching entry: the base as it was")
            << open << QByteArray(R"([{"_kind": "cash"}, {"_kind": "close_tab", "tableId": "t2"}])")
            << QByteArray(
                   R"({"orders": [{"id": "o1", "total": 10000, "items": [{"id": "i1", "name": {"ru": "Чай"},
                "quantity": 1, "unitPrice": 10000, "guest": 1}]}], "total": 10000, "waiterName": "Дилноза",
                "offline": "<absent>"})");
        QTest::newRow("no base and nothing touching stays none")
            << QByteArray("null") << QByteArray(R"([{"_kind": "close_tab", "tableId": "t2"}])")
            << QByteArray("null");
        // The order has no id yet, so id is null and clientUuid identifies it. The line without a
        // course counts as fired at the order's creation, T1. The line of course 2 waits, with
        // firedAt null, and makes heldCourse 2.
        QTest::newRow("a pending unpaid order on a free table")
            << QByteArray("null") << "[" + newOrder + "]"
            << QByteArray(R"({"orders": [{"id": null, "clientUuid": "c1", "total": 12000, "items": [
                  {"name": {"ru": "Лагман", "en": "Lagman"}, "quantity": 2, "unitPrice": 3000, "modifiers": [],
                   "guest": 1, "course": null, "firedAt": "T1"},
                  {"name": {"ru": "?"}, "quantity": 1, "unitPrice": 6000, "modifiers": [], "guest": 2,
                   "course": 2, "firedAt": null}]}],
                "total": 12000, "discount": 0, "prepaid": 0, "openedAt": "T1", "guestCount": 2, "heldCourse": 2,
                "roundTotals": false, "offline": true,
                "guests": [{"guest": 1, "subtotal": 6000, "owed": 6000, "paid": 0, "remaining": 6000},
                           {"guest": 2, "subtotal": 6000, "owed": 6000, "paid": 0, "remaining": 6000}]})");
        // A payment of its own settles the order on the spot, so nothing remains open on the
        // table.
        QTest::newRow("an order paid at once is no part of the tab")
            << QByteArray("null")
            << QByteArray(
                   R"([{"clientUuid": "c1", "tableId": "t1", "total": 100, "payments": [{"method": "cash"}]}])")
            << QByteArray("null");
        // Closing discards the stored tab with its waiter; the order queued after it starts a new
        // tab with its own opening time. The order of the two entries matters here.
        QTest::newRow("close_tab then a new order: only the new order")
            << open << "[{\"_kind\": \"close_tab\", \"tableId\": \"t1\"}, " + newOrder + "]"
            << QByteArray(R"({"total": 12000, "prepaid": 0, "waiterName": "<absent>", "openedAt": "T1"})");
        QTest::newRow("close_tab alone leaves no tab")
            << open << QByteArray(R"([{"_kind": "close_tab", "tableId": "t1"}])") << QByteArray("null");
        // 10000 - 9995 leaves 5, which counts as settled. The next case leaves 6 and stays open,
        // so the pair marks the limit: change one and the other must still sit on the far side of
        // it.
        QTest::newRow("a guest payment leaving 5 settles the tab")
            << open << QByteArray(R"([{"_kind": "pay_guest", "tableId": "t1", "guest": 1, "amount": 9995}])")
            << QByteArray("null");
        QTest::newRow("a guest payment leaving 6 keeps it open")
            << open << QByteArray(R"([{"_kind": "pay_guest", "tableId": "t1", "guest": 1, "amount": 9994}])")
            << QByteArray(R"({"prepaid": 9994, "total": 10000, "offline": true, "waiterName": "Дилноза",
                "guests": [{"guest": 1, "subtotal": 10000, "owed": 10000, "paid": 9994, "remaining": 6}]})");
        // The same 6 that keeps a plain tab open. With rounded totals a guest's remainder is cut
        // to whole hundreds, so 6 shows as 0, no guest has anything left to pay, and the tab
        // settles. The base has no total, so 10000 comes from the item.
        QTest::newRow("leaving 6 with rounded totals and nothing left per guest settles")
            << QByteArray(
                   R"({"roundTotals": true, "orders": [{"id": "o1", "items": [{"id": "i1", "quantity": 1,
                "unitPrice": 10000}]}]})")
            << QByteArray(R"([{"_kind": "pay_guest", "tableId": "t1", "guest": 1, "amount": 9994}])")
            << QByteArray("null");
        // i3 is fired already, which leaves courses 3 and 2. The lower one wins although the item
        // of course 3 stands first in the list.
        QTest::newRow("heldCourse: the lowest course not fired")
            << QByteArray(
                   R"({"orders": [{"id": "o1", "items": [{"id": "i1", "course": 3}, {"id": "i2", "course": 2},
                {"id": "i3", "course": 1, "firedAt": "F"}]}]})")
            << QByteArray(
                   R"([{"_kind": "fire_course", "tableId": "t1", "orderRef": "o1", "course": 1, "createdAt": "G"}])")
            << QByteArray(R"({"heldCourse": 2})");
        // Each item gets the creation time of the entry that fired its own course: G for course 2
        // and H for course 3. With nothing waiting, heldCourse is null.
        QTest::newRow("heldCourse: none once both courses are fired")
            << QByteArray(
                   R"({"orders": [{"id": "o1", "items": [{"id": "i1", "course": 3}, {"id": "i2", "course": 2}]}]})")
            << QByteArray(
                   R"([{"_kind": "fire_course", "tableId": "t1", "orderRef": "o1", "course": 2, "createdAt": "G"},
                              {"_kind": "fire_course", "tableId": "t1", "orderRef": "o1", "course": 3, "createdAt": "H"}])")
            << QByteArray(R"({"heldCourse": null, "orders": [{"id": "o1", "items": [
                {"id": "i1", "course": 3, "firedAt": "H"}, {"id": "i2", "course": 2, "firedAt": "G"}]}]})");
        // An order without items is dropped, and a tab without orders is no tab, so the result is
        // none rather than an empty object.
        QTest::newRow("moving the last item away removes its order")
            << open
            << QByteArray(R"([{"_kind": "move_item", "tableId": "t1", "toTableId": "t2", "itemId": "i1",
                               "item": {"id": "i1", "quantity": 1, "unitPrice": 10000}}])")
            << QByteArray("null");
        // 0.5 x 10001 is 5000.5, which rounds to 5001, and 15000 - 5001 = 9999. The remaining item
        // alone would give 10000, so the totals are lowered by the moved amount and not added up
        // again from the items.
        QTest::newRow("moving an item off keeps the rest and lowers both totals")
            << QByteArray(R"({"orders": [{"id": "o1", "total": 15000, "items": [
                {"id": "i1", "quantity": 1, "unitPrice": 10000}, {"id": "i2", "quantity": 0.5, "unitPrice": 10001}]}],
                "total": 15000})")
            << QByteArray(R"([{"_kind": "move_item", "tableId": "t1", "toTableId": "t2", "itemId": "i2",
                               "item": {"id": "i2", "quantity": 0.5, "unitPrice": 10001}}])")
            << QByteArray(R"({"total": 9999, "orders": [{"id": "o1", "total": 9999, "items": [
                {"id": "i1", "quantity": 1, "unitPrice": 10000}]}]})");
        // The mirror of the two cases above: t1 is now the target. The new order takes
        // newOrderClientUuid as its clientUuid, the item's price as its total and the entry's
        // creation time as the opening time of the tab.
        QTest::newRow("moved onto a table without orders: a new order holds it")
            << QByteArray("null")
            << QByteArray(R"([{"_kind": "move_item", "tableId": "t2", "toTableId": "t1", "itemId": "i1",
                               "newOrderClientUuid": "n1", "createdAt": "T2",
                               "item": {"id": "i1", "quantity": 1, "unitPrice": 4000, "guest": 2}}])")
            << QByteArray(R"({"orders": [{"id": null, "clientUuid": "n1", "total": 4000, "items": [
                {"id": "i1", "quantity": 1, "unitPrice": 4000, "guest": 2}]}], "total": 4000, "openedAt": "T2",
                "guests": [{"guest": 2, "subtotal": 4000, "owed": 4000, "paid": 0, "remaining": 4000}]})");
        // t1 is named just as the table merged from, so it loses the order and gains nothing: 400
        // - 300 = 100. The reference "client:u2" finds the order by its clientUuid, since its id
        // is null.
        QTest::newRow("merged away: the source order leaves")
            << QByteArray(R"({"orders": [{"id": "o1", "total": 100, "items": [{"id": "i1"}]},
                                         {"id": null, "clientUuid": "u2", "total": 300, "items": [{"id": "i2"}]}],
                              "total": 400})")
            << QByteArray(
                   R"([{"_kind": "merge", "tableId": "t9", "fromTableId": "t1", "sourceRef": "client:u2"}])")
            << QByteArray(
                   R"({"total": 100, "orders": [{"id": "o1", "total": 100, "items": [{"id": "i1"}]}]})");
        // Both sides of the merge are the same table, so the removal and the addition both apply.
        // o2 takes 300 away and o1 grows from 100 to 400, which leaves the table's total at 400.
        QTest::newRow("merged in within the table: the items join the named order")
            << QByteArray(R"({"orders": [{"id": "o1", "total": 100, "items": [{"id": "i1"}]},
                                         {"id": "o2", "total": 300, "items": [{"id": "i2"}]}], "total": 400})")
            << QByteArray(R"([{"_kind": "merge", "tableId": "t1", "fromTableId": "t1", "sourceRef": "o2",
                               "orderRef": "o1", "items": [{"id": "i2", "quantity": 1, "unitPrice": 300}]}])")
            << QByteArray(R"({"total": 400, "orders": [{"id": "o1", "total": 400, "items": [{"id": "i1"},
                {"id": "i2", "quantity": 1, "unitPrice": 300}]}]})");
        // Neither the tab nor o2 has a total. What remains is worked out from the items of o2: 2 x
        // 700 = 1400.
        QTest::newRow("a cancelled order leaves with its total")
            << QByteArray(
                   R"({"orders": [{"id": null, "clientUuid": "u1", "total": 3000, "items": [{"id": "i1"}]},
                                         {"id": "o2", "items": [{"id": "i2", "quantity": 2, "unitPrice": 700}]}]})")
            << QByteArray(R"([{"_kind": "cancel_order", "tableId": "t1", "orderRef": "client:u1"}])")
            << QByteArray(R"({"total": 1400, "orders": [{"id": "o2", "items": [{"id": "i2", "quantity": 2,
                "unitPrice": 700}]}]})");
        // The item's guest "2" is no number, so the item falls to guest 1. The payment's guest is
        // no number either: its 100 counts as prepaid for the table but is credited to no guest,
        // who still owes the full 500.
        QTest::newRow("items a text and guest a text read as absent")
            << QByteArray(R"({"orders": [{"id": "o1", "total": 1000, "items": "text"},
                                         {"id": "o2", "total": 500, "items": [{"id": "i2", "quantity": 1,
                                          "unitPrice": 500, "guest": "2"}]}], "total": 1500})")
            << QByteArray(R"([{"_kind": "pay_guest", "tableId": "t1", "guest": "2", "amount": 100}])")
            << QByteArray(
                   R"({"prepaid": 100, "total": 1500, "orders": [{"id": "o1", "total": 1000, "items": []},
                {"id": "o2", "total": 500, "items": [{"id": "i2", "quantity": 1, "unitPrice": 500, "guest": "2"}]}],
                "guests": [{"guest": 1, "subtotal": 500, "owed": 500, "paid": 0, "remaining": 500}]})");
    }

    void tab()
    {
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, entries);
        QFETCH(QByteArray, expected);
        const Json baseJson = parsed(base);
        // A table column of texts cannot carry an empty optional, so the JSON null stands in for
        // it and is turned back here.
        const std::optional<Json> given = baseJson.is_null() ? std::nullopt : std::optional<Json>(baseJson);
        const QList<Json> outbox = listOf(entries);
        const std::optional<Json> tab = overlayTab(QStringLiteral("t1"), given, outbox, productName);
        compareTab(tab, parsed(expected));
        // The base went in as an optional, so it is compared as one, with an empty one in place of
        // null.
        QCOMPARE(canon(given),
                 canon(baseJson.is_null() ? std::optional<Json>() : std::optional<Json>(parsed(base))));
        QCOMPARE(canon(outbox), canon(parsed(entries)));
    }

    // Decides which entries bear on the tab of t1. A move or merge counts from either end, and a
    // new order counts while it is unpaid.
    void touching_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("touches");
        QTest::newRow("new order here, unpaid") << QByteArray(R"({"tableId": "t1"})") << true;
        QTest::newRow("new order here, empty payments")
            << QByteArray(R"({"tableId": "t1", "payments": []})") << true;
        // One empty payment is enough to make the order count as paid: whether the list is empty
        // is what matters, not what a payment says.
        QTest::newRow("new order here, paid")
            << QByteArray(R"({"tableId": "t1", "payments": [{}]})") << false;
        QTest::newRow("new order elsewhere") << QByteArray(R"({"tableId": "t2"})") << false;
        QTest::newRow("move onto it") << QByteArray(R"({"_kind": "move_item", "toTableId": "t1"})") << true;
        QTest::newRow("merged from it") << QByteArray(R"({"_kind": "merge", "fromTableId": "t1"})") << true;
        QTest::newRow("course fired") << QByteArray(R"({"_kind": "fire_course", "tableId": "t1"})") << true;
        // Naming the table is not enough; the kind decides first. The same holds for the cash
        // entry below.
        QTest::newRow("status of an order there")
            << QByteArray(R"({"_kind": "order_status", "tableId": "t1"})") << false;
        QTest::newRow("cash") << QByteArray(R"({"_kind": "cash", "tableId": "t1"})") << false;
        // A number never equals a table id, which is a text.
        QTest::newRow("table id a number") << QByteArray(R"({"_kind": "close_tab", "tableId": 1})") << false;
    }

    void touching()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, touches);
        QCOMPARE(touchesTable(parsed(entry), QStringLiteral("t1")), touches);
    }

    // The spread is an amount taken off the sum of the items and divided among the guests in
    // proportion to what they ordered. The result is ordered by guest number.
    void guests_data()
    {
        QTest::addColumn<QByteArray>("items"); // [guest or null, quantity, unit price]
        QTest::addColumn<QByteArray>("paid");  // {"guest": amount}
        QTest::addColumn<qint64>("spread");
        QTest::addColumn<bool>("roundTotals");
        QTest::addColumn<QByteArray>("expected");

        // The spread of 1001 splits 3000 to 1000, giving 750.75 and 250.25, cut to 750 and 250.
        // The 1 left over is also taken off guest 1: 3000 - 751 = 2249 and 1000 - 250 = 750, so
        // together they owe 2999.
        QTest::newRow("shares rounded down, the remainder to the first guest")
            << QByteArray("[[1, 1, 3000], [2, 1, 1000]]") << QByteArray("{}") << qint64(1001) << false
            << QByteArray(R"([{"guest": 1, "subtotal": 3000, "owed": 2249, "paid": 0, "remaining": 2249},
                              {"guest": 2, "subtotal": 1000, "owed": 750, "paid": 0, "remaining": 750}])");
        // The same sums, but what remains is cut down to whole hundreds: 2249 shows as 2200 and
        // 750 as 700. The amount owed stays exact.
        QTest::newRow("rounded totals show whole units")
            << QByteArray("[[1, 1, 3000], [2, 1, 1000]]") << QByteArray("{}") << qint64(1001) << true
            << QByteArray(R"([{"guest": 1, "subtotal": 3000, "owed": 2249, "paid": 0, "remaining": 2200},
                              {"guest": 2, "subtotal": 1000, "owed": 750, "paid": 0, "remaining": 700}])");
        // The item without a guest adds 2 x 250 = 500 and the half portion 500.5, together 1001
        // after rounding up. After the 200 paid, 801 remain.
        QTest::newRow("an item without a guest is guest 1's")
            << QByteArray("[[null, 2, 250], [1, 0.5, 1001]]") << QByteArray(R"({"1": 200})") << qint64(0)
            << false
            << QByteArray(R"([{"guest": 1, "subtotal": 1001, "owed": 1001, "paid": 200, "remaining": 801}])");
        // Guest 3 has paid 900 for 500, and the remainder stops at 0 instead of going to -400. A
        // spread of -50 changes nothing, so it cannot raise what guests owe. Guest 3 comes first
        // in the input but last in the result.
        QTest::newRow("paid beyond the share and a negative spread")
            << QByteArray("[[3, 1, 500], [2, 1, 500]]") << QByteArray(R"({"3": 900})") << qint64(-50) << false
            << QByteArray(R"([{"guest": 2, "subtotal": 500, "owed": 500, "paid": 0, "remaining": 500},
                              {"guest": 3, "subtotal": 500, "owed": 500, "paid": 900, "remaining": 0}])");
        // With a sum of 0 there is no proportion to divide by, so the shares are 0 and the whole
        // 300 falls to guest 1. Owed stops at 0 and does not become -300.
        QTest::newRow("nothing to pay for: shares 0, the spread to the first")
            << QByteArray("[[2, 1, 0], [1, 0, 700]]") << QByteArray("{}") << qint64(300) << false
            << QByteArray(R"([{"guest": 1, "subtotal": 0, "owed": 0, "paid": 0, "remaining": 0},
                              {"guest": 2, "subtotal": 0, "owed": 0, "paid": 0, "remaining": 0}])");
        QTest::newRow("no items, no guests")
            << QByteArray("[]") << QByteArray("{}") << qint64(100) << false << QByteArray("[]");
    }

    void guests()
    {
        QFETCH(QByteArray, items);
        QFETCH(QByteArray, paid);
        QFETCH(qint64, spread);
        QFETCH(bool, roundTotals);
        QFETCH(QByteArray, expected);
        QList<GuestLine> lines;
        // A null in first place becomes an empty optional, which is different from naming guest 1
        // even though both end up with that guest.
        for (const Json &t : parsed(items))
            lines.append({t[0].is_null() ? std::nullopt : std::optional<qint64>(t[0].get<qint64>()),
                          t[1].get<double>(), t[2].get<qint64>()});
        QMap<qint64, qint64> paidBy;
        const Json paidJson = parsed(paid);
        // Keys of a JSON object are texts, so the guest number has to be read back from the key.
        for (auto it = paidJson.begin(); it != paidJson.end(); ++it)
            paidBy.insert(std::stoll(it.key()), it->get<qint64>());
        QCOMPARE(canon(guestBalances(lines, paidBy, spread, roundTotals)), canon(parsed(expected)));
    }

    void tables_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QByteArray>("cachedTabs"); // {"tableId": tab}
        QTest::addColumn<QByteArray>("expected");

        // Rows here are compared whole, unlike tabs, so each expected row has to list every key.
        // The stored row has no "pending" key, and the cases show when one is added.
        const QByteArray rows = R"([{"tableId": "t1", "total": 7000, "orderCount": 1, "waiterName": "Азиз",
            "prepState": "cooking", "openedAt": "T0", "items": [{"name": {"ru": "Чай"}, "quantity": 1}]}])";
        // The same row without the brackets, to be put together with others into an expected list.
        const QByteArray t1 = R"({"tableId": "t1", "total": 7000, "orderCount": 1, "waiterName": "Азиз",
            "prepState": "cooking", "openedAt": "T0", "items": [{"name": {"ru": "Чай"}, "quantity": 1}]})";
        // One line of quantity 1 priced at the total, so the order's total and the sum of its
        // lines agree whatever amount a case picks.
        const auto order = [](const char *uuid, const char *table, int total) {
            const Json line = {{"productId", "p-lagman"}, {"quantity", 1}, {"unitPrice", total}};
            const Json entry = {{"clientUuid", uuid},          {"tableId", table}, {"total", total},
                                {"createdAt", "T1"},           {"waiterId", "w1"}, {"guestCount", 2},
                                {"lines", Json::array({line})}};
            return QByteArray::fromStdString(entry.dump());
        };
        // What one queued order makes of a free table. The waiter's name comes from the lookup for
        // w1 and the item names from productName, since the entry holds just the ids.
        const QByteArray pendingRow = R"({"tableId": "t9", "total": 5000, "openedAt": "T1", "waiterId": "w1",
            "waiterName": "Дилноза", "guestCount": 2, "orderCount": 1, "prepState": "normal",
            "billRequestedAt": null, "pending": true,
            "items": [{"name": {"ru": "Лагман", "en": "Lagman"}, "quantity": 1}]})";

        QTest::newRow("an unpaid order on a free table adds a pending row")
            << rows << "[" + order("c1", "t9", 5000) + "]" << QByteArray("{}")
            << "[" + t1 + ", " + pendingRow + "]";
        // Totals and order counts add up, 5000 + 5000 and 1 + 1, but guestCount stays 2: both
        // orders are for the same party. Equal items are listed twice and not combined.
        QTest::newRow("a second one on the same table counts 2 and adds up")
            << rows << "[" + order("c1", "t9", 5000) + ", " + order("c2", "t9", 5000) + "]"
            << QByteArray("{}")
            << "[" + t1 + R"(, {"tableId": "t9", "total": 10000, "openedAt": "T1", "waiterId": "w1",
            "waiterName": "Дилноза", "guestCount": 2, "orderCount": 2, "prepState": "normal",
            "billRequestedAt": null, "pending": true,
            "items": [{"name": {"ru": "Лагман", "en": "Lagman"}, "quantity": 1},
                      {"name": {"ru": "Лагман", "en": "Lagman"}, "quantity": 1}]}])";
        // Entries are told apart by clientUuid, so a repeat of c1 adds neither money nor items.
        QTest::newRow("the same order queued twice counts once")
            << rows << "[" + order("c1", "t9", 5000) + ", " + order("c1", "t9", 5000) + "]"
            << QByteArray("{}") << "[" + t1 + ", " + pendingRow + "]";
        // 7000 + 5000 = 12000. The stored waiter, state and opening time stay, and the row gets no
        // "pending" mark, as the table was taken before.
        QTest::newRow("an order for a table with a row joins it")
            << rows << "[" + order("c1", "t1", 5000) + "]" << QByteArray("{}")
            << QByteArray(R"([{"tableId": "t1", "total": 12000, "orderCount": 2, "waiterName": "Азиз",
                "prepState": "cooking", "openedAt": "T0", "items": [{"name": {"ru": "Чай"}, "quantity": 1},
                {"name": {"ru": "Лагман", "en": "Lagman"}, "quantity": 1}]}])");
        QTest::newRow("a pending close_tab frees the table")
            << rows << QByteArray(R"([{"_kind": "close_tab", "tableId": "t1"}])") << QByteArray("{}")
            << QByteArray("[]");
        // Entries apply in queue order, so a closing takes away what was queued for the table
        // before it, even where no stored row exists.
        QTest::newRow("close_tab drops the pending orders before it")
            << QByteArray("[]")
            << "[" + order("c1", "t9", 5000) + R"(, {"_kind": "close_tab", "tableId": "t9"}])"
            << QByteArray("{}") << QByteArray("[]");
        // A summary row does not say which items belong to which order, so a move works from the
        // cached tab: t1 drops from 7000 to 5000. Waiter and state are kept from the stored row.
        // t4 has neither row nor tab and starts from the moved item, with no waiterName key.
        QTest::newRow("a move rebuilds both rows from the tabs")
            << rows
            << QByteArray(R"([{"_kind": "move_item", "tableId": "t1", "toTableId": "t4", "itemId": "i2",
                               "newOrderClientUuid": "n1", "createdAt": "T2",
                               "item": {"id": "i2", "name": {"ru": "Плов"}, "quantity": 1, "unitPrice": 2000}}])")
            << QByteArray(R"({"t1": {"orders": [{"id": "o1", "total": 7000, "items": [
                {"id": "i1", "name": {"ru": "Чай"}, "quantity": 1, "unitPrice": 5000},
                {"id": "i2", "name": {"ru": "Плов"}, "quantity": 1, "unitPrice": 2000}]}], "total": 7000,
                "openedAt": "T0"}})")
            << QByteArray(R"([{"tableId": "t1", "total": 5000, "orderCount": 1, "waiterName": "Азиз",
                "prepState": "cooking", "openedAt": "T0", "guestCount": null, "pending": true,
                "items": [{"name": {"ru": "Чай"}, "quantity": 1}]},
                {"tableId": "t4", "total": 2000, "orderCount": 1, "openedAt": "T2", "guestCount": null,
                 "prepState": "normal", "pending": true, "items": [{"name": {"ru": "Плов"}, "quantity": 1}]}])");
        // The total "x" reads as 0, so the order's 5000 is the whole sum. A row without an
        // orderCount counts as one order, which makes 2 with the queued one. The entries for table
        // 5 add and remove nothing.
        QTest::newRow("wrong types: a number table id is no table, text items are none")
            << QByteArray(R"([{"tableId": "t1", "total": "x", "items": "text"}])")
            << "[" + order("c1", "t1", 5000) +
                   R"(, {"tableId": 5, "total": 100}, {"_kind": "close_tab", "tableId": 5}])"
            << QByteArray("{}") << QByteArray(R"([{"tableId": "t1", "total": 5000, "orderCount": 2,
                "items": [{"name": {"ru": "Лагман", "en": "Lagman"}, "quantity": 1}]}])");
    }

    void tables()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QByteArray, entries);
        QFETCH(QByteArray, cachedTabs);
        QFETCH(QByteArray, expected);
        TableFloorSummary stored;
        stored.tables = listOf(rows);
        const Json tabs = parsed(cachedTabs);
        TableOverlayLookups lookups;
        lookups.productName = productName;
        // Cases without cached tabs give "{}", and a table missing there answers with no value, as
        // an unknown waiter does below.
        lookups.cachedTab = [&tabs](const QString &table) -> std::optional<Json> {
            const auto it = tabs.find(json::toStd(table));
            return it == tabs.end() ? std::nullopt : std::optional<Json>(*it);
        };
        lookups.waiterName = [](const QString &id) -> std::optional<QString> {
            return id == u"w1" ? std::optional<QString>(QStringLiteral("Дилноза")) : std::nullopt;
        };
        const auto overlaid = overlayTables(stored, listOf(entries), lookups);
        // A result exists just when some entry changes the summary; tablesUntouched covers the
        // other answer. It has to be checked before the rows are read through it.
        QVERIFY(overlaid);
        QCOMPARE(canon(overlaid->tables), canon(parsed(expected)));
        QCOMPARE(canon(stored.tables), canon(parsed(rows)));
        // Made over the storage of a summary unlike it, it shows the same.
        TableFloorSummary before;
        // Built from the finished result, so the old rows carry the right table ids but in reverse
        // order and with surplus content.
        before.tables = unlikeRows(overlaid->tables);
        // The old summary is moved in, giving the overlay its storage to write over. The entries
        // are parsed afresh and the lookups are shared by both runs.
        const auto again = overlayTables(stored, listOf(entries), lookups, std::move(before));
        QVERIFY(again);
        QCOMPARE(canon(again->tables), canon(parsed(expected)));
        QCOMPARE(canon(stored.tables), canon(parsed(rows)));
    }

    // Returning no value tells the caller that the stored summary still holds. Firing a course
    // touches a table's tab, as the touching cases show, but changes nothing in the summary.
    void tablesUntouched()
    {
        TableFloorSummary stored;
        stored.tables = listOf(R"([{"tableId": "t1", "total": 1}])");
        const auto overlaid = overlayTables(
            stored, listOf(R"([{"_kind": "fire_course", "tableId": "t1"}, {"_kind": "cash"}, {"tableId": "t1",
                               "payments": [{"method": "cash"}]}])"),
            TableOverlayLookups{.cachedTab = {}, .productName = productName, .waiterName = {}});
        QVERIFY(!overlaid);
    }

    // Written over whatever it held, a value equals its source exactly, key
    // order included, and the source stays as it was.
    void assignedInPlace_data()
    {
        // The value that is there before the assignment; "from" is the one it has to equal
        // afterwards. The pairs vary length, keys, order and type, as each may call for a
        // different way of reusing storage.
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("from");
        QTest::newRow("a text grows")
            << QByteArray(R"("ab")") << QByteArray(R"("a text longer than any short one")");
        QTest::newRow("a text shrinks")
            << QByteArray(R"("a text longer than any short one")") << QByteArray(R"("c")");
        QTest::newRow("same keys") << QByteArray(R"({"a": 1, "b": "x", "c": null})")
                                   << QByteArray(R"({"a": 2, "b": "yy", "c": [1]})");
        // The result must list a before b, as the source does. Writing the two values under the
        // existing keys would leave b first and fail.
        QTest::newRow("keys in another order")
            << QByteArray(R"({"b": 1, "a": 2})") << QByteArray(R"({"a": 3, "b": 4})");
        QTest::newRow("a key fewer") << QByteArray(R"({"a": 1, "b": 2})") << QByteArray(R"({"a": 1})");
        QTest::newRow("a key more") << QByteArray(R"({"a": 1})") << QByteArray(R"({"a": 1, "b": [1]})");
        // The number of keys is equal, so comparing counts would not notice that b has to make way
        // for c.
        QTest::newRow("a key renamed")
            << QByteArray(R"({"a": 1, "b": 2})") << QByteArray(R"({"a": 1, "c": 2})");
        QTest::newRow("a list cut") << QByteArray("[1, 2, 3]") << QByteArray("[4]");
        QTest::newRow("a list emptied") << QByteArray("[1, 2, 3]") << QByteArray("[]");
        QTest::newRow("a list grown") << QByteArray("[1]") << QByteArray(R"([1, {"a": 2}, [3]])");
        // Reuse goes through several levels: the first item is overwritten, the 5 gives way to an
        // object and a third element is added.
        QTest::newRow("nested") << QByteArray(R"({"items": [{"id": "i1", "q": 1}, 5]})")
                                << QByteArray(R"({"items": [{"id": "i2", "q": 2.5}, {"id": "i3"}, "x"]})");
        QTest::newRow("a list becomes an object")
            << QByteArray(R"({"a": [1, 2]})") << QByteArray(R"({"a": {"b": 1}})");
        QTest::newRow("a text becomes a number") << QByteArray(R"("x")") << QByteArray("5");
        QTest::newRow("null becomes an object") << QByteArray("null") << QByteArray(R"({"a": "b"})");
        QTest::newRow("an object becomes null") << QByteArray(R"({"a": "b"})") << QByteArray("null");
        // Position by position: 1 becomes -1, -2 becomes 3, 2.5 becomes false and true becomes
        // 0.5. The library stores unsigned, signed and floating numbers as separate types, so the
        // type has to change along with the value.
        QTest::newRow("numbers of each kind")
            << QByteArray("[1, -2, 2.5, true]") << QByteArray("[-1, 3, false, 0.5]");
    }

    void assignedInPlace()
    {
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, from);
        Json target = parsed(to);
        const Json source = parsed(from);
        assignInPlace(target, source);
        // Compares the plain dumps and not canon, which would sort the keys and hide a wrong
        // order.
        QCOMPARE(QByteArray::fromStdString(target.dump()), QByteArray::fromStdString(source.dump()));
        QVERIFY(source == parsed(from));
    }

    // A title is made of fixed words and, for a move, the item's name. The two choose their
    // language separately, and an empty optional means the operation has no title.
    void titles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<std::optional<QString>>("title");

        const QByteArray move =
            R"({"_kind": "move_item", "item": {"name": {"ru": "Лагман", "en": "Lagman"}}})";
        // There is no French text, so the Russian one is used.
        QTest::newRow("fr reads the ru record") << "fr" << QByteArray(R"({"_kind": "cancel_order"})")
                                                << std::optional<QString>(QStringLiteral("Отмена заказа"));
        QTest::newRow("move in English")
            << "en" << move << std::optional<QString>(QStringLiteral("Move: Lagman"));
        // Both the fixed words and the name fall back to Russian, although an English name is
        // present.
        QTest::newRow("move in Turkish")
            << "tr" << move << std::optional<QString>(QStringLiteral("Перенос: Лагман"));
        // The fixed words exist in Uzbek but the name does not, so the name alone falls back to
        // Russian and the title mixes the two.
        QTest::newRow("move in Uzbek, no Uzbek name")
            << "uz" << move << std::optional<QString>(QStringLiteral("Koʻchirish: Лагман"));
        // The prefix stays with its colon and space, and the name is simply empty.
        QTest::newRow("move without item") << "ru" << QByteArray(R"({"_kind": "move_item"})")
                                           << std::optional<QString>(QStringLiteral("Перенос: "));
        // Neither English nor Russian is there, so the first name in the entry is taken. This
        // depends on parsing that keeps key order: with sorted keys "tr" would come before "uz"
        // and give Pilav.
        QTest::newRow("a name with neither language takes the first")
            << "en" << QByteArray(R"({"_kind": "move_item", "item": {"name": {"uz": "Osh", "tr": "Pilav"}}})")
            << std::optional<QString>(QStringLiteral("Move: Osh"));
        // A name that is a plain value is written out as text instead of being dropped.
        QTest::newRow("a name that is no map")
            << "ru" << QByteArray(R"({"_kind": "move_item", "item": {"name": 12}})")
            << std::optional<QString>(QStringLiteral("Перенос: 12"));
        QTest::newRow("refund of order 42") << "ru" << QByteArray(R"({"_kind": "refund", "number": 42})")
                                            << std::optional<QString>(QStringLiteral("Возврат по чеку №42"));
        QTest::newRow("guest payment") << "en" << QByteArray(R"({"_kind": "pay_guest", "guest": 3})")
                                       << std::optional<QString>(QStringLiteral("Guest 3 payment"));
        QTest::newRow("merge") << "uz" << QByteArray(R"({"_kind": "merge"})")
                               << std::optional<QString>(QStringLiteral("Stollar birlashtirildi"));
        QTest::newRow("shift opened") << "ru" << QByteArray(R"({"_kind": "open_shift"})")
                                      << std::optional<QString>(QStringLiteral("Открытие смены"));
        QTest::newRow("shift closed") << "en" << QByteArray(R"({"_kind": "close_shift"})")
                                      << std::optional<QString>(QStringLiteral("Shift closed"));
        // No title is not the same as an empty one: the expected value is an empty optional, as in
        // the two cases below.
        QTest::newRow("cash has none")
            << "ru" << QByteArray(R"({"_kind": "cash"})") << std::optional<QString>();
        QTest::newRow("a new order has none")
            << "ru" << QByteArray(R"({"clientUuid": "c1"})") << std::optional<QString>();
        QTest::newRow("close_tab has none")
            << "ru" << QByteArray(R"({"_kind": "close_tab"})") << std::optional<QString>();
    }

    void titles()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, entry);
        QFETCH(std::optional<QString>, title);
        QCOMPARE(offlineOpTitle(parsed(entry), language), title);
    }
};

// The generated .moc include has to stay at the end: a Q_OBJECT class defined in a .cpp gets its
// meta-object code from there, and that code needs the complete class above it.
VELK_TEST(OfflineOverlaysTest)

#include "offline_overlays_test.moc"
