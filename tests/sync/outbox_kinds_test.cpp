#include "core/service/api_rejected.h"
#include "core/service/order_requests.h"
#include "core/service/shift_requests.h"
#include "core/uuid.h"
#include "outbox_support.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "core/service/wire_time.h"
#include "sync/cash_shift.h"
#include "sync/orders_feed.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

using namespace outboxtest;

namespace {

// Joins the keys in the order the object holds them, so one string comparison checks names,
// completeness and order. Anything but an object gives an empty string, which is how a missing
// body matches an empty column.
QString keysOf(const Json &object)
{
    QStringList keys;
    if (object.is_object()) {
        for (auto it = object.begin(); it != object.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
    }
    return keys.join(u',');
}

// A missing key and a value that is not a string both read as empty, so a number under "id" counts
// as no id.
QString textOf(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A menu with nothing to sell; the tests vary only the offlineOps capability, which decides
// whether a shift may be opened without an answer from the service.
Json offlineMenu(bool offlineOps)
{
    return Json{{"currency", "UZS"},
                {"categories", Json::array()},
                {"products", Json::array()},
                {"capabilities", {{"offlineOps", offlineOps}}}};
}

// The user who opens shifts in the tests below. The shift's manager name is compared with this
// name whether the service or the till itself opened the shift.
RosterUser cashier()
{
    RosterUser user;
    user.id = QStringLiteral("u-cashier");
    user.name = QStringLiteral("Тимур Юсупов");
    user.role = QStringLiteral("cashier");
    return user;
}

// What the service holds before one operation is replayed: an open shift,
// an unpaid order at table 1 with a held second course, an unpaid order at
// table 2, and a paid order without a table.
struct World
{
    // Stays empty when the world is built without a shift.
    QString shiftId;
    // The orders are kept as the service answered them, with the ids it gave to orders and lines,
    // because the replayed paths need those ids.
    Json tableOrder;
    // The first line of the order at table 1, not the held one of course 2.
    QString itemId;
    Json otherOrder;
    Json paidOrder;

    // Calls the service directly, past the outbox, so the till's queue is still empty when a test
    // starts. The shift can be left out because the service refuses to open a second one while one
    // is open.
    explicit World(bool withShift)
    {
        ServiceClient api(kLoc);
        if (withShift)
            shiftId = textOf(
                velktest::await(ShiftRequests(api).openShift(100000, QStringLiteral("u-cashier"))), "id");
        // The line added here costs 2800000 on top of the equally priced one from order(), which
        // is where the 5600000 paid in the close_tab case comes from.
        Json first = order(newUuid(), QStringLiteral("t-1"));
        first["lines"].push_back(
            Json{{"productId", "p-latte"}, {"quantity", 1}, {"unitPrice", 2800000}, {"course", 2}});
        tableOrder = velktest::await(OrderRequests(api).postOrder(first));
        itemId = textOf(tableOrder["lines"][0], "id");
        otherOrder = velktest::await(OrderRequests(api).postOrder(order(newUuid(), QStringLiteral("t-2"))));
        // No table is passed and the payment comes with the order, so it is paid from the start
        // and can be refunded.
        Json paid = order(newUuid());
        paid["payments"] = Json::array({Json{{"method", "cash"}, {"amount", 2800000}}});
        paidOrder = velktest::await(OrderRequests(api).postOrder(paid));
    }

    QString tableOrderId() const { return textOf(tableOrder, "id"); }
};

// One operation: its entry, and the request its replay must make.
struct Case
{
    Json entry;
    QByteArray method = "POST";
    QString path;
    Json body;
};

// The expected body is written out by hand, so a field that the replay drops, adds or renames
// shows up. Only ids that a builder makes up, such as clientUuid, are copied from the entry, since
// they differ on each run. The remaining ids come from the world, so the requests act on orders
// that the service really holds.
Case caseFor(const QString &kind, const World &w)
{
    const QString a = w.tableOrderId();
    // For the builders that take their id from the caller; the others make one themselves.
    const QString u = newUuid();
    if (kind == u"order") {
        // An order is its own entry: the queued object is posted as it stands.
        const Json o = order(QStringLiteral("new-order"));
        return {o, "POST", QStringLiteral("/api/orders"), o};
    }
    if (kind == u"items_status") {
        // The order id goes into the path and is not repeated in the body.
        Json e = outbox::itemsStatus(a, {w.itemId}, QStringLiteral("in_progress"));
        return {e, "POST", QStringLiteral("/api/orders/%1/items/status").arg(a),
                Json{{"itemIds", Json::array({w.itemId})},
                     {"status", "in_progress"},
                     {"clientUuid", e["clientUuid"]}}};
    }
    if (kind == u"order_status") {
        Json e = outbox::orderStatus(a, QStringLiteral("completed"), QStringLiteral("u-cashier"));
        return {e, "POST", QStringLiteral("/api/orders/%1/status").arg(a),
                Json{{"status", "completed"}, {"userId", "u-cashier"}, {"clientUuid", e["clientUuid"]}}};
    }
    if (kind == u"order_status without user") {
        // Without a user the body has no userId key at all, rather than a null one.
        Json e = outbox::orderStatus(a, QStringLiteral("served"), std::nullopt);
        return {e, "POST", QStringLiteral("/api/orders/%1/status").arg(a),
                Json{{"status", "served"}, {"clientUuid", e["clientUuid"]}}};
    }
    // Nothing is sent, not even the entry's clientUuid, so the service cannot tell a second
    // delivery from a new request.
    if (kind == u"precheck")
        return {outbox::precheck(a), "POST", QStringLiteral("/api/orders/%1/precheck").arg(a),
                Json::object()};
    if (kind == u"close_tab") {
        const Json payments = Json::array({Json{{"method", "cash"}, {"amount", 5600000}}});
        // The table goes into the path, while total and createdAt stay behind in the entry. The
        // orders the till expects to close are named both by service id and by client id.
        Json e = outbox::closeTab({.clientUuid = u,
                                   .tableId = QStringLiteral("t-1"),
                                   .userId = QStringLiteral("u-cashier"),
                                   .payments = payments,
                                   .total = 5600000,
                                   .expectOrderIds = {a},
                                   .expectClientUuids = {textOf(w.tableOrder, "clientUuid")}});
        // The fraction is cut off, not rounded: 500.7 is sent as 500, where rounding would give
        // 501.
        e["tip"] = 500.7; // as another till may have written it
        return {e, "POST", QStringLiteral("/api/tables/t-1/close-tab"),
                Json{{"clientUuid", u},
                     {"userId", "u-cashier"},
                     {"payments", payments},
                     {"tip", 500},
                     {"expectOrderIds", Json::array({a})},
                     {"expectClientUuids", Json::array({w.tableOrder["clientUuid"]})}}};
    }
    if (kind == u"cash") {
        // The note is sent as null here: the replay passes the caller's object on as it was given
        // and takes out only the _kind and _shiftId that the entry adds.
        const Json body = {{"clientUuid", u},
                           {"type", "deposit"},
                           {"amount", 50000},
                           {"note", nullptr},
                           {"userId", "u-cashier"}};
        return {outbox::cashOp(w.shiftId, body), "POST", QStringLiteral("/api/shifts/%1/cash").arg(w.shiftId),
                body};
    }
    if (kind == u"cancel_order") {
        // The table and the amount stay in the entry; the service gets only the new status, the
        // reason and the id.
        Json e = outbox::cancelOrder(textOf(w.otherOrder, "id"), QStringLiteral("гость ушёл"),
                                     QStringLiteral("t-2"), 2800000);
        return {
            e, "POST", QStringLiteral("/api/orders/%1/status").arg(textOf(w.otherOrder, "id")),
            Json{{"status", "cancelled"}, {"cancelReason", "гость ушёл"}, {"clientUuid", e["clientUuid"]}}};
    }
    if (kind == u"cancel_order by client reference") {
        // Names the order by the till's own id, for a till that has not learned the service's id
        // yet. The reference goes into the path with its colon unescaped.
        const QString ref = QStringLiteral("client:") + textOf(w.otherOrder, "clientUuid");
        Json e = outbox::cancelOrder(ref, QStringLiteral("ошибка"), std::nullopt, 0);
        return {e, "POST", QStringLiteral("/api/orders/%1/status").arg(ref),
                Json{{"status", "cancelled"}, {"cancelReason", "ошибка"}, {"clientUuid", e["clientUuid"]}}};
    }
    if (kind == u"fire_course") {
        // The items stay in the entry; the request names the course by number only.
        Json e = outbox::fireCourse({.course = 2,
                                     .items = Json::array({w.tableOrder["lines"][0]}),
                                     .orderRef = a,
                                     .tableId = QStringLiteral("t-1"),
                                     .userId = QStringLiteral("u-cashier")});
        return {e, "POST", QStringLiteral("/api/orders/%1/fire-course").arg(a),
                Json{{"userId", "u-cashier"}, {"course", 2}, {"clientUuid", e["clientUuid"]}}};
    }
    if (kind == u"pay_guest") {
        // Paying for one guest uses the same path as closing the whole tab; the guest number in
        // the body sets the two apart. The 100000 is only part of what the table owes.
        const Json payments = Json::array({Json{{"method", "cash"}, {"amount", 100000}}});
        Json e = outbox::payGuest({.amount = 100000,
                                   .clientUuid = u,
                                   .expectClientUuids = {textOf(w.tableOrder, "clientUuid")},
                                   .expectOrderIds = {a},
                                   .guest = 1,
                                   .payments = payments,
                                   .tableId = QStringLiteral("t-1"),
                                   .userId = QStringLiteral("u-cashier")});
        return {e, "POST", QStringLiteral("/api/tables/t-1/close-tab"),
                Json{{"userId", "u-cashier"},
                     {"guest", 1},
                     {"payments", payments},
                     {"expectOrderIds", Json::array({a})},
                     {"expectClientUuids", Json::array({w.tableOrder["clientUuid"]})},
                     {"clientUuid", u}}};
    }
    if (kind == u"merge") {
        const QString source = textOf(w.otherOrder, "id");
        // The order that remains is in the path and the one merged into it is in the body, so
        // swapping the two references would merge the wrong way round.
        Json e = outbox::merge({.orderRef = a,
                                .fromTableId = QStringLiteral("t-2"),
                                .items = w.otherOrder["lines"],
                                .sourceRef = source,
                                .tableId = QStringLiteral("t-1"),
                                .userId = QStringLiteral("u-cashier")});
        return {e, "POST", QStringLiteral("/api/orders/%1/merge").arg(a),
                Json{{"userId", "u-cashier"}, {"sourceOrderId", source}, {"clientUuid", e["clientUuid"]}}};
    }
    if (kind == u"move_item") {
        // Two ids travel with a move: one for the request and one for the order that it may have
        // to create at the target table. World places nothing at t-3, so an order is needed there.
        // Both ids are fixed in the entry, so a repeated delivery sends the same pair.
        Json e = outbox::moveItem({.tableId = QStringLiteral("t-1"),
                                   .item = w.tableOrder["lines"][0],
                                   .orderId = a,
                                   .toTableId = QStringLiteral("t-3"),
                                   .toTableName = QStringLiteral("3"),
                                   .userId = QStringLiteral("u-cashier")});
        return {e, "POST", QStringLiteral("/api/orders/%1/items/%2/move").arg(a, w.itemId),
                Json{{"userId", "u-cashier"},
                     {"targetTableId", "t-3"},
                     {"newOrderClientUuid", e["newOrderClientUuid"]},
                     {"clientUuid", e["clientUuid"]}}};
    }
    // An empty reason is sent as an explicit null with its key kept, unlike the missing user of an
    // order status.
    if (kind == u"refund" || kind == u"refund without a reason") {
        const QString paid = textOf(w.paidOrder, "id");
        const bool reason = kind == u"refund";
        // Only 100000 of the 2800000 paid is given back. A second refund would still fit into the
        // rest, so if a repeated delivery were applied twice, the service's state would show it.
        Json e = outbox::refund({.amount = 100000,
                                 .clientUuid = u,
                                 .method = QStringLiteral("cash"),
                                 .number = w.paidOrder["number"].get<qint64>(),
                                 .orderId = paid,
                                 .reason = reason ? QStringLiteral("брак") : QString(),
                                 .userId = QStringLiteral("u-owner")});
        return {e, "POST", QStringLiteral("/api/orders/%1/refund").arg(paid),
                Json{{"userId", "u-owner"},
                     {"amount", 100000},
                     {"method", "cash"},
                     {"reason", reason ? Json("брак") : Json(nullptr)},
                     {"clientUuid", u}}};
    }
    if (kind == u"open_shift") {
        // The till chooses the shift's id itself and the body has no clientUuid; the shift id does
        // that work.
        const QString id = QStringLiteral("off_") + u;
        const QString at = QStringLiteral("2026-03-02T08:55:00.000Z");
        return {outbox::openShift(id, kLoc, QStringLiteral("u-cashier"), 70000, at), "POST",
                QStringLiteral("/api/shifts"),
                Json{{"id", id},
                     {"locationId", kLoc},
                     {"openedById", "u-cashier"},
                     {"openingCash", 70000},
                     {"openedAt", at}}};
    }
    if (kind == u"close_shift") {
        const QString at = QStringLiteral("2026-03-02T20:00:00.000Z");
        // Opening and closing share one path and differ by method, so the shift to close is named
        // in the body. The last argument becomes the entry's clientUuid.
        Json e = outbox::closeShift(w.shiftId, 120000, QStringLiteral("u-cashier"), at, newUuid());
        return {e, "PATCH", QStringLiteral("/api/shifts"),
                Json{{"clientUuid", e["clientUuid"]},
                     {"shiftId", w.shiftId},
                     {"closedById", "u-cashier"},
                     {"countedCash", 120000},
                     {"closedAt", at}}};
    }
    // Ends the program on a kind that no branch knows, so a mistyped row cannot run with an empty
    // case.
    qFatal("unknown kind %s", qPrintable(kind));
}

} // namespace

class OutboxKindsTest : public QObject
{
    Q_OBJECT

private slots:
    // Every enqueue operation builds its entry with exactly its kind's keys,
    // in order, and counts as money or not.
    void enqueueBuildsEachKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("bodyKeys");
        // Empty, like bodyKeys, for a kind whose entry does not carry its request.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("money");

        // Entries that begin with these keys carry their request ready made. The first four rows
        // and cash lack them: their entries hold plain fields, from which the replay builds
        // method, path and body.
        const QString generic = QStringLiteral("_kind,clientUuid,_method,_path,body,createdAt,");
        QTest::newRow("items_status") << "items_status"
                                      << "_kind,clientUuid,orderId,itemIds,status"
                                      << ""
                                      << "" << false;
        // The userId key is in the entry although the test passes no user; only the replayed body
        // leaves it out.
        QTest::newRow("order_status") << "order_status"
                                      << "_kind,clientUuid,orderId,status,userId"
                                      << ""
                                      << "" << false;
        QTest::newRow("precheck") << "precheck"
                                  << "_kind,clientUuid,orderId"
                                  << ""
                                  << "" << false;
        // Tip, service charge and both lists of expected orders have their keys even though the
        // test sets none of them.
        QTest::newRow("close_tab") << "close_tab"
                                   << "_kind,clientUuid,tableId,userId,payments,total,tip,serviceCharge,"
                                      "expectOrderIds,expectClientUuids,"
                                      "createdAt"
                                   << ""
                                   << "" << true;
        // The caller's object comes first with its own key order, and the outbox adds its two keys
        // at the end.
        QTest::newRow("cash") << "cash"
                              << "clientUuid,type,amount,note,userId,_kind,_shiftId"
                              << ""
                              << "" << true;
        QTest::newRow("cancel_order") << "cancel_order" << generic + "orderRef,tableId,total"
                                      << "status,cancelReason,clientUuid"
                                      << "/api/orders/client:abc/status" << true;
        // Without a table the tableId key is left out. The reference "ord/1" becomes "ord%2F1",
        // since a bare slash would split it into two path segments.
        QTest::newRow("cancel_order without table")
            << "cancel_order without table" << generic + "orderRef,total"
            << "status,cancelReason,clientUuid"
            << "/api/orders/ord%2F1/status" << true;
        // The only kind with a ready-made request that does not count as money.
        QTest::newRow("fire_course") << "fire_course" << generic + "tableId,orderRef,course,items"
                                     << "userId,course,clientUuid"
                                     << "/api/orders/ord-1/fire-course" << false;
        QTest::newRow("fire_course with its client id")
            << "fire_course with its client id" << generic + "tableId,orderRef,course,items"
            << "userId,course,clientUuid"
            << "/api/orders/ord-1/fire-course" << false;
        QTest::newRow("pay_guest") << "pay_guest" << generic + "tableId,guest,amount,payments,total"
                                   << "userId,guest,payments,expectOrderIds,expectClientUuids,clientUuid"
                                   << "/api/tables/t-1/close-tab" << true;
        QTest::newRow("merge") << "merge" << generic + "tableId,fromTableId,orderRef,sourceRef,items"
                               << "userId,sourceOrderId,clientUuid"
                               << "/api/orders/ord-1/merge" << true;
        // The kind, not the row name, steers the test: its ending " given" makes the call pass a
        // clientUuid of its own. An operation already tried directly can thus be queued under the
        // same id.
        QTest::newRow("merge under the direct attempt's id")
            << "merge given" << generic + "tableId,fromTableId,orderRef,sourceRef,items"
            << "userId,sourceOrderId,clientUuid"
            << "/api/orders/ord-1/merge" << true;
        QTest::newRow("move_item")
            << "move_item" << generic + "tableId,toTableId,toTableName,orderId,itemId,item,newOrderClientUuid"
            << "userId,targetTableId,newOrderClientUuid,clientUuid"
            << "/api/orders/ord-1/items/item-9/move" << true;
        QTest::newRow("move_item under the direct attempt's id")
            << "move_item given"
            << generic + "tableId,toTableId,toTableName,orderId,itemId,item,newOrderClientUuid"
            << "userId,targetTableId,newOrderClientUuid,clientUuid"
            << "/api/orders/ord-1/items/item-9/move" << true;
        // The entry keeps the refunded sum as "total", while the body calls it "amount".
        QTest::newRow("refund") << "refund" << generic + "orderId,number,total,method"
                                << "userId,amount,method,reason,clientUuid"
                                << "/api/orders/ord-1/refund" << true;
    }

    // Makes one enqueue call for the row's kind, then checks the stored entry for keys, request,
    // id and money count, and at last reads it back after a restart.
    void enqueueBuildsEachKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, keys);
        QFETCH(QString, bodyKeys);
        QFETCH(QString, path);
        QFETCH(bool, money);

        Till till(true);
        OfflineStore &store = *till.store;
        const QString ord = QStringLiteral("ord-1");
        // The item's id has to turn up again in the path of a move, ".../items/item-9/move".
        const Json item = {{"id", "item-9"}, {"productId", "p-latte"}};
        const QString given = QStringLiteral("given-uuid");
        // Stays false when no branch below matches, so an unknown kind fails at the check after
        // the chain.
        bool stored = false;
        if (kind == u"items_status")
            stored = store.outbox().enqueueItemsStatus(ord, {QStringLiteral("i1"), QStringLiteral("i2")},
                                                       QStringLiteral("ready"));
        else if (kind == u"order_status")
            stored = store.outbox().enqueueOrderStatus(ord, QStringLiteral("completed"), std::nullopt);
        else if (kind == u"precheck")
            stored = store.outbox().enqueuePrecheck(ord);
        else if (kind == u"close_tab")
            stored = store.outbox().enqueueCloseTab({.clientUuid = given,
                                                     .tableId = QStringLiteral("t-1"),
                                                     .userId = QStringLiteral("u-cashier"),
                                                     .total = 1000});
        else if (kind == u"cash")
            stored = store.outbox().enqueueCashOp(QStringLiteral("s-1"), Json{{"clientUuid", given},
                                                                              {"type", "deposit"},
                                                                              {"amount", 100},
                                                                              {"note", nullptr},
                                                                              {"userId", "u-cashier"}});
        else if (kind == u"cancel_order")
            stored = store.outbox().enqueueCancelOrder(QStringLiteral("client:abc"), QStringLiteral("ушёл"),
                                                       QStringLiteral("t-1"), 900);
        else if (kind == u"cancel_order without table")
            stored = store.outbox().enqueueCancelOrder(QStringLiteral("ord/1"), QStringLiteral("ушёл"),
                                                       std::nullopt, 900);
        else if (kind.startsWith(u"fire_course"))
            stored = store.outbox().enqueueFireCourse(
                {.course = 2,
                 .items = Json::array({item}),
                 .orderRef = ord,
                 .tableId = QStringLiteral("t-1"),
                 .userId = QStringLiteral("u-cashier"),
                 .clientUuid = kind == u"fire_course" ? std::nullopt : std::optional<QString>(given)});
        else if (kind == u"pay_guest")
            stored = store.outbox().enqueuePayGuest({.amount = 500,
                                                     .clientUuid = given,
                                                     .guest = 2,
                                                     .tableId = QStringLiteral("t-1"),
                                                     .userId = QStringLiteral("u-cashier")});
        else if (kind.startsWith(u"merge"))
            stored = store.outbox().enqueueMerge(
                {.orderRef = ord,
                 .fromTableId = QStringLiteral("t-2"),
                 .items = Json::array({item}),
                 .sourceRef = QStringLiteral("client:src"),
                 .tableId = QStringLiteral("t-1"),
                 .userId = QStringLiteral("u-cashier"),
                 .clientUuid = kind.endsWith(u" given") ? std::optional(given) : std::nullopt});
        else if (kind.startsWith(u"move_item"))
            stored = store.outbox().enqueueMoveItem(
                {.tableId = QStringLiteral("t-1"),
                 .item = item,
                 .orderId = ord,
                 .toTableId = QStringLiteral("t-2"),
                 .toTableName = QStringLiteral("2"),
                 .userId = QStringLiteral("u-cashier"),
                 .clientUuid = kind.endsWith(u" given") ? std::optional(given) : std::nullopt});
        else if (kind == u"refund")
            stored = store.outbox().enqueueRefund({.amount = 700,
                                                   .clientUuid = given,
                                                   .method = QStringLiteral("card"),
                                                   .number = 12,
                                                   .orderId = ord,
                                                   .reason = QStringLiteral("брак"),
                                                   .userId = QStringLiteral("u-owner")});
        QVERIFY(stored);

        QCOMPARE(store.outbox().entries().size(), 1);
        const Json entry = store.outbox().entries().first();
        QCOMPARE(keysOf(entry), keys);
        // A missing body is read as null, whose key list is empty like the column.
        QCOMPARE(keysOf(entry.value("body", Json())), bodyKeys);
        QCOMPARE(textOf(entry, "_path"), path);
        // Only entries with a ready-made request have a path to compare.
        if (!path.isEmpty()) {
            QCOMPARE(textOf(entry, "_method"), QStringLiteral("POST"));
            // An exact match is possible because the device's clock stands still until a test sets
            // it.
            QCOMPARE(textOf(entry, "createdAt"), wire::utcIso(till.device.clock.now()));
            // The id sent must be the entry's own; a different one in the body would make each
            // delivery look new to the service.
            QVERIFY(entry["body"]["clientUuid"] == entry["clientUuid"]);
        }
        // The kinds whose call above passes "given-uuid"; for the others the outbox has to make an
        // id.
        const bool givenId = kind == u"close_tab" || kind == u"cash" || kind == u"pay_guest" ||
                             kind == u"refund" || kind == u"fire_course with its client id" ||
                             kind.endsWith(u" given");
        QCOMPARE(uuidOf(entry) == given, givenId);
        // A made id is a UUID written with hyphens and without braces: 32 digits and 4 hyphens, 36
        // characters. The given one has 10.
        QCOMPARE(uuidOf(entry).size(), givenId ? given.size() : 36);
        // The entry is queued either way; the pending count and the pending list show only entries
        // that concern money.
        QCOMPARE(store.outbox().pendingCount(), money ? 1 : 0);
        QCOMPARE(store.outbox().pending().size(), money ? 1 : 0);
        // The item was passed without a firing time, so the outbox must have stamped it while
        // queueing.
        if (kind.startsWith(u"fire_course"))
            QCOMPARE(textOf(entry["items"][0], "firedAt"), wire::utcIso(till.device.clock.now()));
        // The order made at the target needs an id of its own, the same in the entry and in the
        // body, and different from the id of the move.
        if (kind.startsWith(u"move_item"))
            QVERIFY(entry["newOrderClientUuid"] == entry["body"]["newOrderClientUuid"] &&
                    entry["newOrderClientUuid"] != entry["clientUuid"]);

        // Durable before the call returned.
        till.restart();
        // The entry was copied before the restart and the store is fetched from the till again, so
        // the comparison is with what was read back from storage. The whole text is compared, key
        // order included.
        QCOMPARE(js(till.store->outbox().entries()), js(QList<Json>{entry}));
    }

    // The service's id is used when there is one, otherwise "client:" and the till's own id. A
    // numeric id such as 7 is not accepted as a service id and falls back in the same way.
    void orderRefNamesUnstoredOrders()
    {
        QCOMPARE(outbox::orderRef(Json{{"id", "ord-7"}, {"clientUuid", "abc"}}), QStringLiteral("ord-7"));
        QCOMPARE(outbox::orderRef(Json{{"clientUuid", "abc"}}), QStringLiteral("client:abc"));
        QCOMPARE(outbox::orderRef(Json{{"id", 7}, {"clientUuid", "abc"}}), QStringLiteral("client:abc"));
    }

    // Each kind's replay against the service: the request it makes, and a
    // second delivery of the same entry (a till that died before it wrote
    // the first one down) changes nothing on the service.
    void replayEachKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("repeatable"); // a second delivery is answered as the first
        // The row names are also the kinds given to caseFor, including the variants that differ
        // only in an optional field.
        for (const char *kind :
             {"order", "items_status", "order_status", "order_status without user", "close_tab", "cash",
              "cancel_order", "cancel_order by client reference", "fire_course", "pay_guest", "merge",
              "move_item", "refund", "refund without a reason", "open_shift", "close_shift"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << true;
        // A pre-check prints the bill again; it carries no id to repeat by.
        QTest::newRow("precheck") << "precheck" << false;
    }

    void replayEachKind()
    {
        QFETCH(QString, kind);
        QFETCH(bool, repeatable);

        Till till;
        // Opening a shift is the one case that needs a service without an open one.
        const World world(kind != u"open_shift");
        // Built once and appended twice below, so both deliveries carry the same ids.
        const Case c = caseFor(kind, world);
        // Building the world posted orders and perhaps a shift; without this they would count
        // among the writes.
        till.service().clearLog();
        OfflineStore &store = *till.store;

        // Puts the entry in as built, without the enqueue calls, so that only the replay is under
        // test.
        QVERIFY(store.outbox().append(c.entry));
        velktest::await(store.outbox().replay());
        QCOMPARE(till.writes(), QStringList{QString::fromLatin1(c.method) + u' ' + c.path});
        QCOMPARE(js(till.bodiesTo(c.method, c.path)), js(QList<Json>{c.body}));
        // A delivered entry leaves the queue, is not listed as rejected, and leaves its id in the
        // delivered list.
        QCOMPARE(store.outbox().entries().size(), 0);
        QCOMPARE(js(store.outbox().rejected()), js(QList<Json>{}));
        QCOMPARE(store.outbox().delivered(), QStringList{uuidOf(c.entry)});

        // Taken after the first delivery, as the state that the second one must leave untouched.
        const QByteArray after = js(till.service().state());
        // The queue accepts an entry whose id was delivered before, so the request really goes out
        // again and it is the service that must recognise it.
        QVERIFY(store.outbox().append(c.entry));
        velktest::await(store.outbox().replay());
        // The log was not cleared in between: one write from each delivery.
        QCOMPARE(till.writes().size(), 2);
        QCOMPARE(js(store.outbox().rejected()), js(QList<Json>{}));
        // The delivered list is not reduced to distinct ids; the same id is now in it twice.
        QCOMPARE(store.outbox().delivered().size(), 2);
        if (repeatable)
            QCOMPARE(js(till.service().state()), after);
    }

    // Opening a shift: the service's answer when it gives one; without an
    // answer, an offline shift when the location works offline; a refusal
    // always reaches the caller.
    void openShiftOrQueue_data()
    {
        QTest::addColumn<QString>("service"); // answers, down, refuses
        QTest::addColumn<bool>("offlineOps");
        QTest::addColumn<QString>("result"); // service, offline, failure, refusal
        QTest::newRow("service answers") << "answers" << true << "service";
        QTest::newRow("no answer, offline work") << "down" << true << "offline";
        // Without the capability the failed request reaches the caller and nothing is queued.
        QTest::newRow("no answer, no offline work") << "down" << false << "failure";
        // Working offline does not turn a refusal into a queued opening: the service did answer,
        // and its answer stands.
        QTest::newRow("refused, offline work") << "refuses" << true << "refusal";
    }

    void openShiftOrQueue()
    {
        QFETCH(QString, service);
        QFETCH(bool, offlineOps);
        QFETCH(QString, result);

        Till till(true, offlineMenu(offlineOps));
        OfflineStore &store = *till.store;
        // The menu has to be loaded before the attempt, since it says whether offline work is
        // allowed.
        QVERIFY(store.menu());
        till.service().setDown(false);
        // Another user opens a shift first, so the cashier's attempt meets one that is already
        // open.
        if (service == u"refuses")
            velktest::await(ShiftRequests(kLoc).openShift(1, QStringLiteral("u-owner")));
        // Set last, because the opening just above needs a service that answers.
        till.service().setDown(service == u"down");

        QString outcome;
        try {
            // True means that the opening was queued on the till, false that the service opened
            // the shift.
            outcome = velktest::await(store.shift().openOrQueue(cashier(), 50000))
                          ? QStringLiteral("offline")
                          : QStringLiteral("service");
        } catch (const ApiRejected &refused) {
            outcome = QStringLiteral("refusal");
            // The service's own wording reaches the caller unchanged.
            QCOMPARE(refused.text(), QStringLiteral("Смена уже открыта"));
        } catch (const RequestFailure &) {
            outcome = QStringLiteral("failure");
        }
        QCOMPARE(outcome, result);

        const QString id = store.shift().id().value_or(QString());
        if (result == u"service") {
            // The prefix tells who made the id: "shift-" for the service, "off_" for the till.
            QVERIFY(id.startsWith(u"shift-"));
            // The exact list also shows that a shift opened by the service has no "offline" mark.
            QCOMPARE(keysOf(*store.shift().current()),
                     QStringLiteral("id,openedAt,openedByName,receiptCashierMode,receiptCashierName"));
            QCOMPARE(store.shift().managerName(), std::optional(cashier().name));
            QVERIFY(store.outbox().entries().isEmpty());
        } else if (result == u"offline") {
            QVERIFY(id.startsWith(u"off_"));
            // Four characters of "off_" and a 36-character UUID.
            QCOMPARE(id.size(), 4 + 36);
            QCOMPARE(store.shift().current()->value("offline", false), true);
            QCOMPARE(store.shift().managerName(), std::optional(cashier().name));
            QCOMPARE(store.shift().openedAt(), std::optional(till.device.clock.now().toLocalTime()));
            QCOMPARE(store.outbox().entries().size(), 1);
            const Json &entry = store.outbox().entries().first();
            // The shift's id is also the entry's id, so a repeated opening names the same shift.
            QCOMPARE(uuidOf(entry), id);
            QCOMPARE(textOf(entry, "_method"), QStringLiteral("POST"));
            QCOMPARE(textOf(entry, "_path"), QStringLiteral("/api/shifts"));
            QCOMPARE(keysOf(entry["body"]), QStringLiteral("id,locationId,openedById,openingCash,openedAt"));
            // One time is used for both fields, and the opening cash stands as the entry's total,
            // so the entry counts as money.
            QVERIFY(entry["body"]["openedAt"] == entry["createdAt"] && entry["total"] == 50000);
            QCOMPARE(store.outbox().pendingCount(), 1);
        } else {
            // A refusal and a failure leave the till as it was, with no shift and an empty queue.
            QVERIFY(id.isEmpty());
            QVERIFY(store.outbox().entries().isEmpty());
        }
    }

    // A day worked without the service: the shift opened, cash put in and
    // the shift closed on the till reach the service in that order under
    // the till's shift id, and the till then holds the service's shift.
    void offlineShiftDayReachesTheService()
    {
        Till till(true, offlineMenu(true));
        OfflineStore &store = *till.store;
        // True here: the service is down and the menu allows offline work, so the opening is
        // queued.
        QVERIFY(velktest::await(store.shift().openOrQueue(cashier(), 50000)));
        const QString id = *store.shift().id();
        // The 20000 put in and the 50000 at the opening make the 70000 counted at the close.
        const Json cash = {{"clientUuid", "cash-1"},
                           {"type", "deposit"},
                           {"amount", 20000},
                           {"note", nullptr},
                           {"userId", "u-cashier"}};
        store.outbox().enqueueCashOp(id, cash);
        // Eight hours pass, so the closing gets a time of its own, different from the opening's.
        till.device.clock.setNow(till.device.clock.now().addSecs(8 * 3600));
        store.shift().closeOffline(id, 70000, QStringLiteral("u-cashier"), newUuid());
        // The shift is gone from the till at once, without waiting for delivery, while its
        // opening, cash and closing all wait in the queue.
        QVERIFY(!store.shift().current());
        QCOMPARE(store.outbox().entries().size(), 3);
        const Json close = store.outbox().entries().last();
        QCOMPARE(textOf(close, "_method"), QStringLiteral("PATCH"));
        QCOMPARE(keysOf(close["body"]), QStringLiteral("clientUuid,shiftId,closedById,countedCash,closedAt"));
        // The closing's total is the cash counted.
        QVERIFY(close["createdAt"] == close["body"]["closedAt"] && close["total"] == 70000);

        till.service().setDown(false);
        velktest::await(store.outbox().replay());
        // The order matters: the cash path and the closing both name a shift that the service
        // knows only after the opening has arrived.
        QCOMPARE(till.writes(),
                 QStringList({QStringLiteral("POST /api/shifts"),
                              QStringLiteral("POST /api/shifts/") + id + QStringLiteral("/cash"),
                              QStringLiteral("PATCH /api/shifts")}));
        QCOMPARE(store.outbox().entries().size(), 0);
        const Json *served = nullptr;
        for (const Json &shift : till.service().state()["shifts"]) {
            if (textOf(shift, "id") == id)
                served = &shift;
        }
        // Found under the till's id, so the service kept that id instead of giving its own.
        QVERIFY(served);
        QCOMPARE(textOf(*served, "status"), QStringLiteral("closed"));
        QCOMPARE((*served)["countedCash"].get<qint64>(), qint64(70000));
        QCOMPARE((*served)["cashOps"].size(), size_t(1));
        // Delivering the day must not bring the closed shift back to the till.
        QVERIFY(!store.shift().current());
    }

    // The opening alone delivered: the till asks for the open shift at once
    // and holds the service's copy instead of its offline one.
    void deliveredOpeningFetchesTheShift()
    {
        Till till(true, offlineMenu(true));
        OfflineStore &store = *till.store;
        // Queues the opening without asking the service first.
        store.shift().openOffline(cashier(), 30000);
        const QString id = *store.shift().id();
        till.service().setDown(false);
        velktest::await(store.outbox().replay());
        // The replay may end before the shift has been fetched, so the check is retried. The id is
        // the same in both copies, so a "status" key is taken as the sign that the service's copy
        // has arrived.
        QTRY_VERIFY(store.shift().current() && store.shift().current()->contains("status"));
        QCOMPARE(*store.shift().id(), id);
        QVERIFY(!store.shift().current()->contains("offline"));
        QCOMPARE(textOf(*store.shift().current(), "status"), QStringLiteral("open"));
    }

    // While the closing still waits, the service's open shift is not ours:
    // the till keeps the shift closed and does not ask for it.
    void waitingClosingKeepsTheShiftClosed()
    {
        Till till(true, offlineMenu(true));
        OfflineStore &store = *till.store;
        store.shift().openOffline(cashier(), 30000);
        store.shift().closeOffline(*store.shift().id(), 30000, QStringLiteral("u-cashier"), newUuid());
        till.service().setDown(false);
        // The opening gets through and the closing is answered with 401, which keeps the entry in
        // the queue instead of moving it to the rejected ones.
        till.service().script("PATCH", QStringLiteral("/api/shifts"),
                              {.status = 401, .body = js(Json::object())});
        velktest::await(store.outbox().replay());
        QCOMPARE(store.outbox().entries().size(), 1);
        QCOMPARE(textOf(store.outbox().entries().first(), "_kind"), QStringLiteral("close_shift"));
        // Gives a fetch set off by the delivered opening time to show itself; checked at once, its
        // absence would prove little.
        QTest::qWait(100);
        QVERIFY(!store.shift().current());
        // The shift could also be missing because a fetch was made and its answer dropped; the
        // count rules that out.
        QCOMPARE(till.service().count("GET", QStringLiteral("/api/shifts")), 0);
    }

    // Local edits the till makes before the service confirms them.
    void stopListAndOrderEdits()
    {
        Json menu = offlineMenu(false);
        menu["stopListProductIds"] = Json::array({"p-a"});
        // The order o1 is listed twice on purpose, to see that removing it takes out both copies.
        Json orders = Json::array({Json{{"id", "o1"}}, Json{{"id", "o2"}}, Json{{"id", "o1"}}});
        Till till(true, menu);
        // Written straight into the stored preferences; the restart makes the store load the list
        // from there.
        till.device.prefs().set(key("activeOrders"), orders);
        till.restart();
        OfflineStore &store = *till.store;
        QVERIFY(store.menu());
        // From p-a alone the list goes to p-a and p-b, stays so on the repeated call, and ends as
        // p-b alone. Stopping a product twice must not list it twice.
        store.setStopped(QStringLiteral("p-b"), true);
        store.setStopped(QStringLiteral("p-b"), true);
        store.setStopped(QStringLiteral("p-a"), false);
        QCOMPARE(store.menu()->stopListProductIds, QStringList{QStringLiteral("p-b")});

        store.feed().removeOrder(QStringLiteral("o1"));
        // Three stored rows less the two of o1 leave o2.
        QCOMPARE(store.feed().activeOrders().size(), 1);
        QCOMPARE(textOf(store.feed().activeOrders().first(), "id"), QStringLiteral("o2"));
    }
};

VELK_TEST(OutboxKindsTest)

#include "outbox_kinds_test.moc"
