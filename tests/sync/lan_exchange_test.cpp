#include "outbox_support.h"
#include "test_main.h"

#include "sync/cash_shift.h"
#include "sync/json_lists.h"
#include "sync/lan_exchange.h"
#include "sync/orders_feed.h"
#include "sync/outbox_entries.h"

#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace outboxtest;
using namespace Qt::StringLiterals;

namespace lanexchangetest {

Json pathEntry(const QString &path, const QString &method)
{
    return Json{{"clientUuid", "e-1"},
                {"_kind", "refund"},
                {"_path", path.toStdString()},
                {"_method", method.toStdString()},
                {"body", Json::object()}};
}

QString uuidsOf(const QList<Json> &entries)
{
    QStringList ids;
    for (const Json &entry : entries)
        ids.append(outbox::clientUuidOf(entry).value_or(QStringLiteral("?")));
    return ids.join(u',');
}

} // namespace lanexchangetest

using namespace lanexchangetest;

// What the tills exchange through the LAN hub: which entries another till
// may hand in, how a push is taken, the state the main till hands out and how
// another till takes it.
class LanExchangeTest : public QObject
{
    Q_OBJECT

private slots:
    void entryAllowed_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("allowed");

        const auto row = [](const char *name, const Json &entry, bool allowed) {
            QTest::newRow(name) << json::dump(entry) << allowed;
        };
        row("a new order (no path)", Json{{"clientUuid", "a"}, {"total", 1}}, true);
        row("a null path", Json{{"clientUuid", "a"}, {"_path", nullptr}, {"_kind", "anything"}}, true);
        row("a typed kind without path", outbox::itemsStatus(u"o1"_s, {u"i1"_s}, u"ready"_s), true);
        row("a path that is a number", Json{{"clientUuid", "a"}, {"_path", 7}, {"_method", "POST"}}, false);
        row("order status by POST", pathEntry(u"/api/orders/o-1/status"_s, u"POST"_s), true);
        row("order status by PATCH", pathEntry(u"/api/orders/o-1/status"_s, u"PATCH"_s), true);
        row("order status by PUT", pathEntry(u"/api/orders/o-1/status"_s, u"PUT"_s), false);
        row("order status by post", pathEntry(u"/api/orders/o-1/status"_s, u"post"_s), false);
        row("without a method", Json{{"clientUuid", "a"}, {"_path", "/api/shifts"}}, false);
        row("moving an item", pathEntry(u"/api/orders/client:5f1c-9/items/it_2/move"_s, u"POST"_s), true);
        row("merge", pathEntry(u"/api/orders/o-1/merge"_s, u"POST"_s), true);
        row("firing a course", pathEntry(u"/api/orders/o-1/fire-course"_s, u"POST"_s), true);
        row("refund", pathEntry(u"/api/orders/o-1/refund"_s, u"POST"_s), true);
        row("closing a tab", pathEntry(u"/api/tables/t-1/close-tab"_s, u"POST"_s), true);
        row("shifts", pathEntry(u"/api/shifts"_s, u"POST"_s), true);
        row("a shift id after shifts", pathEntry(u"/api/shifts/s-1"_s, u"POST"_s), false);
        row("a slash after shifts", pathEntry(u"/api/shifts/"_s, u"PATCH"_s), false);
        row("another path", pathEntry(u"/api/orders"_s, u"POST"_s), false);
        row("a capital letter off", pathEntry(u"/api/Orders/o-1/status"_s, u"POST"_s), false);
        row("something after the path", pathEntry(u"/api/orders/o-1/status/x"_s, u"POST"_s), false);
        row("an id that climbs", pathEntry(u"/api/orders/../status"_s, u"POST"_s), false);
        row("an id with dots inside", pathEntry(u"/api/orders/a..b/refund"_s, u"POST"_s), false);
        row("an id with a query", pathEntry(u"/api/orders/o?x=1/status"_s, u"POST"_s), false);
        row("an id with a user part", pathEntry(u"/api/tables/me@evil/close-tab"_s, u"POST"_s), false);
        row("an id with an escape", pathEntry(u"/api/orders/o%2F1/status"_s, u"POST"_s), false);
        row("an id with a fragment", pathEntry(u"/api/orders/o#1/status"_s, u"POST"_s), false);
        row("an empty id", pathEntry(u"/api/orders//status"_s, u"POST"_s), false);
        row("a line feed at the end", pathEntry(u"/api/shifts\n"_s, u"POST"_s), false);
    }

    void entryAllowed()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, allowed);
        QCOMPARE(LanExchange::entryAllowed(json::parse(entry)), allowed);
    }

    // Ids this till knows in any of its lists are skipped, so are entries
    // without a text id and entries no other till may hand in; one id twice
    // in a push is taken once; what is taken keeps every key, in the push's
    // order, after what was queued; one notice; and it is on the device.
    void acceptPendingTakesWhatIsNew()
    {
        Till till;
        till.service().script("POST", u"/api/orders"_s,
                              {.status = 422, .body = R"({"message":"Закрыто"})", .times = 1});
        QVERIFY(till.store->outbox().enqueueOrder(order(u"refused"_s)));
        QTRY_COMPARE(till.store->outbox().rejected().size(), 1);
        QVERIFY(till.store->outbox().enqueueOrder(order(u"delivered"_s)));
        QTRY_VERIFY(till.store->outbox().delivered().contains(u"delivered"_s));
        till.service().setDown(true);
        QVERIFY(till.store->outbox().enqueueOrder(order(u"queued"_s)));

        Json foreign = order(u"new-1"_s);
        foreign["_waitSince"] = "2026-03-02T14:00:00.000";
        Json numbered = order(u"x"_s);
        numbered["clientUuid"] = 5;
        const QList<Json> push = {order(u"refused"_s),
                                  order(u"delivered"_s),
                                  order(u"queued"_s),
                                  foreign,
                                  numbered,
                                  Json{{"total", 1}},
                                  pathEntry(u"/api/orders/../x"_s, u"POST"_s),
                                  order(u"new-2"_s),
                                  order(u"new-1"_s)};
        QSignalSpy changed(&till.store->outbox(), &Outbox::changed);
        QVERIFY(LanExchange(*till.store).acceptPending(push));
        QCOMPARE(uuidsOf(till.store->outbox().entries()), u"queued,new-1,new-2"_s);
        QCOMPARE(js(till.store->outbox().entries()[1]), js(foreign));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(till.store->outbox().queuedIds(), (QStringList{u"queued"_s, u"new-1"_s, u"new-2"_s}));

        // Nothing new: nothing changes.
        changed.clear();
        QVERIFY(LanExchange(*till.store).acceptPending({order(u"new-2"_s), order(u"queued"_s)}));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(uuidsOf(till.store->outbox().entries()), u"queued,new-1,new-2"_s);

        till.restart();
        QCOMPARE(uuidsOf(till.store->outbox().entries()), u"queued,new-1,new-2"_s);
    }

    // The state another till reads: the overlaid tables with the held
    // reservations, the overlaid orders, the queued ids and the shift.
    void stateIsTheOverlaidViews()
    {
        Till till;
        till.service().setDown(true);
        QVERIFY(till.store->outbox().enqueueOrder(order(u"pending-1"_s, u"t-12"_s)));
        const Json state = LanExchange(*till.store).state();
        QCOMPARE(js(state["orders"]), js(jsonlist::toArray(till.store->feed().activeOrders())));
        QCOMPARE(js(state["tables"]["tables"]), js(jsonlist::toArray(till.store->feed().tables().tables)));
        QVERIFY(state["tables"]["reservations"].is_array());
        QCOMPARE(js(state["pendingClientUuids"]), js(Json::array({"pending-1"})));
        const auto shift = till.store->shift().current();
        QCOMPARE(js(state["shift"]), shift ? js(*shift) : QByteArray("null"));
        bool pendingShown = false;
        for (const Json &row : state["tables"]["tables"])
            pendingShown = pendingShown ||
                           (row.value("tableId", std::string()) == "t-12" && row.value("pending", false));
        QVERIFY(pendingShown);
    }

    // A state is checked whole before anything changes; a shift key absent
    // leaves the shift, null clears it and its stored copy.
    void applyState_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("shift"); // "kept", "none", or the id held after

        const QByteArray tables =
            R"({"tables":[{"tableId":"t-9","total":500,"orderCount":1}],"reservations":[]})";
        QTest::newRow("whole")
            << QByteArray(
                   R"({"tables":)" + tables +
                   R"(,"orders":[{"id":"o-hub"}],"pendingClientUuids":["q1",7],"shift":{"id":"s-hub"}})")
            << true << u"s-hub"_s;
        QTest::newRow("no shift key") << QByteArray(R"({"orders":[{"id":"o-hub"}]})") << true << u"kept"_s;
        QTest::newRow("shift null") << QByteArray(R"({"orders":[],"shift":null})") << true << u"none"_s;
        QTest::newRow("not an object") << QByteArray("[]") << false << u"kept"_s;
        QTest::newRow("tables not an object")
            << QByteArray(R"({"tables":[],"orders":[{"id":"o-hub"}],"shift":null})") << false << u"kept"_s;
        QTest::newRow("tables that do not read")
            << QByteArray(R"({"tables":{"tables":"x"},"orders":[],"shift":null})") << false << u"kept"_s;
        QTest::newRow("orders not a list")
            << QByteArray(R"({"orders":{},"shift":null})") << false << u"kept"_s;
        QTest::newRow("ids not a list")
            << QByteArray(R"({"pendingClientUuids":"q1","shift":null})") << false << u"kept"_s;
        QTest::newRow("shift a text") << QByteArray(R"({"orders":[],"shift":"s"})") << false << u"kept"_s;
    }

    void applyState()
    {
        QFETCH(QByteArray, state);
        QFETCH(bool, applied);
        QFETCH(QString, shift);

        Till till;
        till.store->shift().set(Json{{"id", "s-own"}, {"openedAt", "2026-03-02T08:00:00.000Z"}});
        const QByteArray ordersBefore = js(till.store->feed().storedOrders());
        const QByteArray tablesBefore = js(till.store->feed().rawTables());
        QSignalSpy feedChanged(&till.store->feed(), &OrdersFeed::changed);

        QCOMPARE(LanExchange(*till.store).applyState(json::parse(state)), applied);
        const Json parsed = json::parse(state);
        if (!applied) {
            QCOMPARE(feedChanged.count(), 0);
            QCOMPARE(js(till.store->feed().storedOrders()), ordersBefore);
            QCOMPARE(js(till.store->feed().rawTables()), tablesBefore);
        } else {
            QCOMPARE(feedChanged.count(), 1);
            QVERIFY(till.store->feed().ordersLoaded());
            QVERIFY(till.store->feed().tablesLive());
            if (parsed.contains("orders"))
                QCOMPARE(js(till.store->feed().storedOrders()), js(jsonlist::objects(parsed["orders"])));
            if (parsed.contains("tables"))
                QCOMPARE(js(till.store->feed().rawTables()), js(parsed["tables"]));
        }
        const auto held = till.store->shift().id();
        if (shift == u"kept")
            QCOMPARE(held, std::optional<QString>(u"s-own"_s));
        else if (shift == u"none") {
            QCOMPARE(held, std::nullopt);
            QVERIFY(!till.device.prefs().contains(key("shift")));
        } else
            QCOMPARE(held, std::optional<QString>(shift));
    }

    // Entries the main till reports as its own are not laid over its rows
    // again; the first refresh that reaches the service replaces the hub's
    // copy even when it is the same, and forgets the hub's ids.
    void theHubsIdsLeaveOwnEntriesOut()
    {
        Till till;
        velktest::await(till.store->feed().refreshTables());
        const Json served = *till.store->feed().rawTables();
        till.service().setDown(true);
        QVERIFY(till.store->outbox().enqueueOrder(order(u"mine-1"_s, u"t-12"_s)));
        QVERIFY(till.store->outbox().enqueueOrder(order(u"mine-2"_s, u"t-11"_s)));
        // Each enqueue starts a replay. Left running, it could reach the
        // service once it is back below and add its own refresh of the feed
        // to the one counted there.
        velktest::await(till.store->outbox().flush());
        // The main till's row of t-12 holds mine-1 already.
        Json hubTables = served;
        hubTables["tables"].push_back(Json{{"tableId", "t-12"}, {"total", 2800000}, {"orderCount", 1}});
        QVERIFY(LanExchange(*till.store)
                    .applyState(Json{{"tables", hubTables}, {"pendingClientUuids", {"mine-1"}}}));
        QCOMPARE(uuidsOf(till.store->feed().overlayEntries()), u"mine-2"_s);
        QHash<QString, qint64> counts;
        for (const Json &row : till.store->feed().tables().tables)
            counts.insert(json::toText(row["tableId"]), row.value("orderCount", qint64(0)));
        QCOMPARE(counts.value(u"t-12"_s), 1);
        QCOMPARE(counts.value(u"t-11"_s), 1);

        // The same summary as the hub's, from the service: taken all the same.
        QVERIFY(LanExchange(*till.store)
                    .applyState(Json{{"tables", served}, {"pendingClientUuids", {"mine-1"}}}));
        till.service().setDown(false);
        QSignalSpy feedChanged(&till.store->feed(), &OrdersFeed::changed);
        velktest::await(till.store->feed().refreshTables());
        QCOMPARE(feedChanged.count(), 1);
        // (The outbox may have been replayed meanwhile: whatever is queued is laid over.)
        QCOMPARE(uuidsOf(till.store->feed().overlayEntries()), uuidsOf(till.store->outbox().entries()));
    }
};

VELK_TEST(LanExchangeTest)

#include "lan_exchange_test.moc"
