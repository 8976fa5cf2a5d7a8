#include "outbox_support.h"
#include "test_main.h"

#include "core/service/table_requests.h"
#include "core/uuid.h"
#include "sync/lenient_json.h"
#include "sync/list_caches.h"
#include "sync/orders_feed.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace outboxtest;

namespace {

// An unpaid order of `total` for one table, served by the demo cashier.
Json tableOrder(const QString &clientUuid, const QString &tableId, qint64 total)
{
    Json o = order(clientUuid, tableId);
    o["lines"][0]["unitPrice"] = total;
    o["subtotal"] = total;
    o["total"] = total;
    o["waiterId"] = "u-cashier";
    o["createdAt"] = "2026-03-01T09:00:00.000Z";
    return o;
}

std::optional<Json> rowOf(const TableFloorSummary &summary, const char *tableId)
{
    for (const Json &row : summary.tables)
        if (lenient::textIs(row, "tableId", tableId))
            return row;
    return std::nullopt;
}

bool anyPending(const TableFloorSummary &summary)
{
    return std::any_of(summary.tables.begin(), summary.tables.end(),
                       [](const Json &row) { return lenient::isTrue(row, "pending"); });
}

} // namespace

// The store's views over the stored feed, table summary and tab cache, with
// the outbox of a till that lost the stand-in and finds it again.
class OfflineViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pendingOrdersOnAFreeTableUntilDelivered()
    {
        Till till;
        OfflineStore &store = *till.store;
        OrdersFeed &feed = store.feed();
        QVERIFY(store.menu());
        QCOMPARE(&feed.tables(), &feed.tableSummary()); // nothing pending: the stored summary itself
        QVERIFY(!rowOf(feed.tables(), "t-10"));
        store.lists().patch(QStringLiteral("roster"), [](QList<Json>) {
            return QList<Json>{Json{{"id", "u-cashier"}, {"name", "Тимур Юсупов"}}};
        });

        till.service().setDown(true);
        const QString first = newUuid();
        const QString second = newUuid();
        store.outbox().enqueueOrder(tableOrder(first, QStringLiteral("t-10"), 5000));
        auto row = rowOf(feed.tables(), "t-10");
        QVERIFY(row);
        QCOMPARE(lenient::integer(*row, "orderCount"), std::optional<qint64>(1));
        QCOMPARE(lenient::money(*row, "total"), 5000);
        QVERIFY(lenient::isTrue(*row, "pending"));
        QCOMPARE(lenient::text(*row, "prepState"), std::optional<QString>(QStringLiteral("normal")));
        QCOMPARE(lenient::text(*row, "waiterName"), std::optional<QString>(QStringLiteral("Тимур Юсупов")));
        QCOMPARE(js((*row)["items"]),
                 js(Json::parse(R"([{"name": {"ru": "Латте", "uz": "Latte", "en": "Latte"},
                                                          "quantity": 1}])")));
        const TableFloorSummary *once = &feed.tables();
        QCOMPARE(&feed.tables(), once); // read again with nothing changed: the same view

        store.outbox().enqueueOrder(tableOrder(second, QStringLiteral("t-10"), 5000));
        row = rowOf(feed.tables(), "t-10");
        QVERIFY(row);
        QCOMPARE(lenient::integer(*row, "orderCount"), std::optional<qint64>(2));
        QCOMPARE(lenient::money(*row, "total"), 10000);
        QVERIFY(feed.activeOrders() == feed.storedOrders()); // new orders stay out of the kitchen's feed

        outbox::CloseTab close;
        close.clientUuid = newUuid();
        close.tableId = QStringLiteral("t-10");
        close.userId = QStringLiteral("u-cashier");
        close.payments = Json::array({Json{{"method", "cash"}, {"amount", 10000}}});
        close.total = 10000;
        close.expectClientUuids = {first, second};
        store.outbox().enqueueCloseTab(close);
        QVERIFY(!rowOf(feed.tables(), "t-10"));
        QCOMPARE(store.outbox().entries().size(), 3);

        till.service().setDown(false);
        velktest::await(store.outbox().replay());
        QVERIFY(store.outbox().entries().isEmpty());
        velktest::await(feed.refreshAll());
        QCOMPARE(&feed.tables(), &feed.tableSummary());
        QVERIFY(!anyPending(feed.tables()));
        // The close queued while the orders had no service ids closed them.
        QVERIFY(!rowOf(feed.tables(), "t-10"));
    }

    // A read the service answered before it took a delivered entry is not
    // the last word: the replay's refresh does not share it but reads again
    // once it lands. The summary read is held at the stand-in, already made.
    void refreshAfterDeliveryReadsAgain()
    {
        Till till;
        OfflineStore &store = *till.store;
        OrdersFeed &feed = store.feed();
        const QString summary = QStringLiteral("/api/tables/summary");
        till.service().script("GET", summary, {.times = 1, .applyFirst = true, .held = true});
        const int reads = till.service().count("GET", summary);
        feed.refreshTables(); // a sync's refresh; nobody waits
        QTRY_COMPARE(till.service().count("GET", summary), reads + 1);
        store.outbox().enqueueOrder(tableOrder(newUuid(), QStringLiteral("t-10"), 5000));
        QTRY_VERIFY(store.outbox().entries().isEmpty());
        QVERIFY(!rowOf(feed.tableSummary(), "t-10"));
        QCOMPARE(till.service().releaseHeld(), 1);
        QTRY_COMPARE(till.service().count("GET", summary), reads + 2);
        QTRY_VERIFY(rowOf(feed.tableSummary(), "t-10"));
        QCOMPARE(lenient::money(*rowOf(feed.tableSummary(), "t-10"), "total"), 5000);
    }

    // A table that has a row at the service: a pending move rebuilds it and
    // the target's row from the cached tab.
    void pendingMoveOverTheServiceState()
    {
        Till till;
        OfflineStore &store = *till.store;
        OrdersFeed &feed = store.feed();
        Json placed = tableOrder(newUuid(), QStringLiteral("t-1"), 3000);
        placed["lines"].push_back(Json{{"productId", "p-tea"}, {"quantity", 2}, {"unitPrice", 1000}});
        placed["subtotal"] = 5000;
        placed["total"] = 5000;
        store.outbox().enqueueOrder(placed);
        velktest::await(store.outbox().replay());
        velktest::await(feed.refreshAll());
        // The tables refresh fetches the changed table's tab; joining that
        // fetch waits for it.
        ListCaches::Fetch fetchTab = [](ServiceClient client) -> QCoro::Task<Json> {
            Json tab = co_await TableRequests(client).tableTab(QStringLiteral("t-1"));
            co_return Json::array({std::move(tab)});
        };
        QVERIFY(velktest::await(store.lists().refresh(QStringLiteral("tab.t-1"), fetchTab)));
        QVERIFY(feed.cachedTab(QStringLiteral("t-1")).has_value());
        const Json tab = *feed.cachedTab(QStringLiteral("t-1"));
        const Json order = tab["orders"][0];
        const Json tea = order["items"][1];
        QCOMPARE(lenient::integer(*rowOf(feed.tables(), "t-1"), "orderCount"), std::optional<qint64>(1));

        till.service().setDown(true);
        outbox::MoveItem move;
        move.tableId = QStringLiteral("t-1");
        move.item = tea;
        move.item["firedAt"] = "2026-03-01T09:05:00.000Z";
        move.orderId = lenient::text(order, "id").value_or(QString());
        move.toTableId = QStringLiteral("t-2");
        move.toTableName = QStringLiteral("Стол 2");
        move.userId = QStringLiteral("u-cashier");
        store.outbox().enqueueMoveItem(move);

        const auto from = rowOf(feed.tables(), "t-1");
        const auto to = rowOf(feed.tables(), "t-2");
        QVERIFY(from && to);
        QCOMPARE(lenient::money(*from, "total"), 3000);
        QCOMPARE(lenient::money(*to, "total"), 2000);
        QVERIFY(lenient::isTrue(*to, "pending"));
        const auto offline = feed.offlineTab(QStringLiteral("t-2"));
        QVERIFY(offline);
        QCOMPARE(lenient::money(*offline, "total"), 2000);
        QVERIFY(lenient::isTrue(*offline, "offline"));
    }

    // A view is kept while the outbox changes only in entries it does not
    // show, and made again as soon as one it shows comes or goes: never a
    // stale view after a change that went past it.
    void eachViewFollowsItsOwnEntries()
    {
        Till till;
        OfflineStore &store = *till.store;
        OrdersFeed &feed = store.feed();
        store.outbox().enqueueOrder(tableOrder(newUuid(), QStringLiteral("t-1"), 3000));
        velktest::await(store.outbox().replay());
        velktest::await(feed.refreshAll());
        QVERIFY(!feed.storedOrders().isEmpty());
        const QString id = lenient::text(feed.storedOrders().first(), "id").value_or(QString());
        const auto statusOf = [&] {
            for (const Json &row : feed.activeOrders())
                if (lenient::textIs(row, "id", id.toStdString()))
                    return lenient::text(row, "status").value_or(QStringLiteral("<none>"));
            return QStringLiteral("<gone>");
        };
        const auto tablesText = [&] {
            Json rows = Json::array();
            for (const Json &row : feed.tables().tables)
                rows.push_back(row);
            return js(rows);
        };
        const QByteArray storedOrders = js(feed.storedOrders());
        const QByteArray storedTables = tablesText();
        QCOMPARE(js(feed.activeOrders()), storedOrders);

        till.service().setDown(true);
        QVERIFY(store.outbox().enqueueCashOp(QStringLiteral("s-1"), Json{{"type", "in"}, {"amount", 100}}));
        QCOMPARE(js(feed.activeOrders()), storedOrders);
        QCOMPARE(tablesText(), storedTables);

        QVERIFY(store.outbox().enqueueOrderStatus(id, QStringLiteral("ready"), QStringLiteral("u-cashier")));
        QCOMPARE(statusOf(), QStringLiteral("ready"));
        QCOMPARE(tablesText(), storedTables);

        QVERIFY(store.outbox().enqueueOrder(tableOrder(newUuid(), QStringLiteral("t-3"), 2000)));
        QVERIFY(rowOf(feed.tables(), "t-3"));
        QCOMPARE(statusOf(), QStringLiteral("ready"));

        QVERIFY(store.outbox().enqueueCashOp(QStringLiteral("s-1"), Json{{"type", "out"}, {"amount", 50}}));
        QVERIFY(store.outbox().enqueueOrderStatus(id, QStringLiteral("served"), QStringLiteral("u-cashier")));
        QCOMPARE(statusOf(), QStringLiteral("served"));
        QVERIFY(rowOf(feed.tables(), "t-3"));

        // Delivered, the entries leave both views.
        till.service().setDown(false);
        velktest::await(store.outbox().replay());
        QVERIFY(store.outbox().entries().isEmpty());
        velktest::await(feed.refreshAll());
        QCOMPARE(js(feed.activeOrders()), js(feed.storedOrders()));
        QVERIFY(!anyPending(feed.tables()));
    }

    // The main till's tab: its own queued entries are not applied twice, an
    // empty tab clears the cache, no main till falls back to the cache.
    void tabFromTheMainTill()
    {
        Till till(true);
        OfflineStore &store = *till.store;
        OrdersFeed &feed = store.feed();
        const QString heldThere = newUuid();
        const QString onlyHere = newUuid();
        store.outbox().enqueueOrder(tableOrder(heldThere, QStringLiteral("t-3"), 4000));
        store.outbox().enqueueOrder(tableOrder(onlyHere, QStringLiteral("t-3"), 1500));

        std::optional<Json> answer = Json{{"orders", Json::array({Json{{"id", "o-main"},
                                                                       {"clientUuid", json::toStd(heldThere)},
                                                                       {"total", 4000},
                                                                       {"items", Json::array()}}})},
                                          {"total", 4000},
                                          {"pendingClientUuids", Json::array({json::toStd(heldThere)})}};
        feed.setMainTillTab([&answer](QString) -> QCoro::Task<std::optional<Json>> { co_return answer; });
        auto tab = velktest::await(feed.offlineTabAsync(QStringLiteral("t-3")));
        QVERIFY(tab);
        QCOMPARE(lenient::money(*tab, "total"), 5500);
        QCOMPARE(lenient::list(*tab, "orders").size(), size_t(2));
        QVERIFY(!tab->contains("pendingClientUuids"));
        QVERIFY(feed.cachedTab(QStringLiteral("t-3")));
        QCOMPARE(lenient::money(*feed.cachedTab(QStringLiteral("t-3")), "total"), 4000);
        QCOMPARE(feed.overlayEntries().size(), 1);
        // The summary is this till's: the main till's own rows show that order.
        QCOMPARE(lenient::money(*rowOf(feed.tables(), "t-3"), "total"), 1500);

        answer = Json{{"orders", Json::array()}};
        tab = velktest::await(feed.offlineTabAsync(QStringLiteral("t-3")));
        QVERIFY(!feed.cachedTab(QStringLiteral("t-3")));
        QVERIFY(!till.device.prefs().value(key("list.tab.t-3")));
        QVERIFY(tab);
        QCOMPARE(lenient::money(*tab, "total"), 1500);

        answer.reset(); // no main till answers: the cached tab overlaid
        feed.rememberTab(
            QStringLiteral("t-3"),
            Json{{"orders", Json::array({Json{{"id", "o9"}, {"total", 700}, {"items", Json::array()}}})}});
        QTRY_VERIFY(feed.cachedTab(QStringLiteral("t-3")));
        tab = velktest::await(feed.offlineTabAsync(QStringLiteral("t-3")));
        QVERIFY(tab);
        QCOMPARE(lenient::money(*tab, "total"), 2200);
        QVERIFY(lenient::isTrue(*tab, "offline"));
        QVERIFY(!feed.offlineTab(QStringLiteral("t-1")));
    }
};

VELK_TEST(OfflineViewsTest)

#include "offline_views_test.moc"
