#include "await.h"
#include "sync_fixture.h"
#include "test_main.h"

#include "sync/live_refresh.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"

#include <QTest>

#include <qcoro/qcorosignal.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

using standin::Reply;
using standin::Request;
using standin::Script;

namespace {

const QString kEvents = QStringLiteral("/api/pos/L1/events");

// A refresh that only counts, done at once.
LiveRefresh::Refresh counting(int &runs)
{
    return [&runs]() -> QCoro::Task<> {
        ++runs;
        co_return;
    };
}

// Holds each refresh until the test lets it end.
class Gate : public QObject
{
    Q_OBJECT
public:
    LiveRefresh::Refresh counting(int &runs)
    {
        return [this, &runs]() -> QCoro::Task<> {
            ++runs;
            co_await qCoro(this, &Gate::opened);
        };
    }
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// Gives the loop a moment to show that nothing more happens.
void settleAWhile()
{
    QTest::qWait(150);
}

} // namespace

class LiveRefreshTest : public QObject
{
    Q_OBJECT

private slots:
    // The stream's own request: the event type, the device's bearer to the
    // service, none of the shared client's version header.
    void connectsWithTheDeviceToken()
    {
        Device device;
        device.pair(kL1);
        setAppVersion(QStringLiteral("1.2.3+4"));
        int runs = 0;
        LiveRefresh live(kL1, counting(runs));
        live.start();
        QCOMPARE(runs, 1); // at once, before any event
        QTRY_VERIFY(live.isConnected());
        QCOMPARE(runs, 1); // the first `ready` is not a catch-up
        const Request sent = device.service->logFor("GET", kEvents).value(0);
        QCOMPARE(sent.header("Accept"), QByteArray("text/event-stream"));
        QCOMPARE(sent.header("Authorization"), "Bearer " + velkHttp().identity().token()->toUtf8());
        QVERIFY(sent.header("X-App-Version").isEmpty());
        setAppVersion(std::nullopt);
    }

    // Only a `change` block runs the refresh, whatever else the stream says.
    void runsOnChangeOnly()
    {
        Device device;
        device.pair(kL1);
        int runs = 0;
        LiveRefresh live(kL1, counting(runs));
        live.start();
        QTRY_VERIFY(live.isConnected());
        QCOMPARE(device.service->openStreams(kL1), 1);

        device.service->pushEvent(kL1, "change");
        QTRY_COMPARE(runs, 2);
        device.service->pushEvent(kL1, "changed");
        device.service->pushEvent(kL1, "ping");
        device.service->pushEvent(kL1, "", "change"); // a data line alone
        device.service->pushEvent(QStringLiteral("L2"), "change");
        settleAWhile();
        QCOMPARE(runs, 2);
        device.service->pushEvent(kL1, "change", "{\"orderId\":\"o1\"}");
        QTRY_COMPARE(runs, 3);

        // The same push through the stand-in's control endpoint (the demo run's way).
        HttpRequest push{.method = "POST",
                         .url = QUrl(device.service->baseUrl() + QStringLiteral("/__standin/event")),
                         .body = R"({"locationId":"L1","event":"change"})"};
        const HttpAnswer answer = velktest::await(VelkHttp::sendPlain(push));
        QCOMPARE(answer.body, QByteArray(R"({"streams":1})"));
        QTRY_COMPARE(runs, 4);
    }

    // A stream written with CR and CRLF ends and then closed: its events
    // count, and its end is a drop like any other.
    void otherLineEndsAndTheStreamsEnd()
    {
        Device device;
        device.pair(kL1);
        device.service->script(
            "GET", kEvents,
            {.status = 200,
             .body = "event: ready\r\n\r\nevent: change\r\rdata: x\r\n\r\nevent: change\n\n",
             .headers = {{"Content-Type", "text/event-stream"}},
             .times = 1});
        int runs = 0;
        LiveRefresh live(kL1, counting(runs));
        live.start();
        QTRY_VERIFY(live.isReconnectPending());
        QCOMPARE(runs, 3);
        QCOMPARE(live.attempt(), 1);
    }

    // Failed connections wait 2, 5, 10 and then 30 seconds each; a `ready`
    // starts the series again and catches up once.
    void reconnectBackOff()
    {
        Device device;
        device.pair(kL1);
        device.service->script("GET", kEvents, {.status = 500});
        int runs = 0;
        LiveRefresh live(kL1, counting(runs), 600'000); // no ticks in the way
        live.start();
        QTRY_VERIFY(live.isReconnectPending());
        QCOMPARE(device.service->count("GET", kEvents), 1);

        int requests = 1;
        for (qint64 delay : {2'000, 5'000, 10'000, 30'000, 30'000}) {
            device.clock.advance(delay - 1);
            settleAWhile();
            QCOMPARE(device.service->count("GET", kEvents), requests);
            if (requests == 5)
                device.service->clearScripts(); // the next one gets through
            device.clock.advance(1);
            ++requests;
            QTRY_COMPARE(device.service->count("GET", kEvents), requests);
            if (requests < 6)
                QTRY_VERIFY(live.isReconnectPending());
        }
        QTRY_VERIFY(live.isConnected());
        QCOMPARE(live.attempt(), 0);
        QCOMPARE(runs, 2); // the start, and the catch-up after reconnecting

        device.service->dropStreams(kL1);
        QTRY_VERIFY(live.isReconnectPending());
        QVERIFY(!live.isConnected());
        device.clock.advance(1'999);
        settleAWhile();
        QCOMPARE(device.service->count("GET", kEvents), 6);
        device.clock.advance(1);
        QTRY_VERIFY(live.isConnected());
        QCOMPARE(runs, 3);
    }

    // What ends a connection: a refusal (no token), a server error, a
    // dropped connection, a stream that is not one.
    void failuresAreDrops_data()
    {
        QTest::addColumn<bool>("paired");
        QTest::addColumn<bool>("scripted");
        QTest::addColumn<Script>("answer");
        QTest::newRow("401 without the token") << false << false << Script{};
        QTest::newRow("500") << true << true << Script{.status = 500, .body = "{}"};
        QTest::newRow("404") << true << true << Script{.status = 404};
        QTest::newRow("connection dropped") << true << true << Script{.drop = true};
        QTest::newRow("200 that ends at once") << true << true << Script{.status = 200, .body = "{}"};
    }

    void failuresAreDrops()
    {
        QFETCH(bool, paired);
        QFETCH(bool, scripted);
        QFETCH(Script, answer);
        Device device;
        if (paired)
            device.pair(kL1);
        if (scripted)
            device.service->script("GET", kEvents, answer);
        int runs = 0;
        LiveRefresh live(kL1, counting(runs));
        live.start();
        QTRY_VERIFY(live.isReconnectPending());
        QVERIFY(!live.isConnected());
        QCOMPARE(live.attempt(), 1);
        QCOMPARE(runs, 1);
    }

    // Connected and quiet: a run once 30 s less 250 ms have passed since the
    // last one, tested on the 5-second ticks.
    void quietStreamPollsEvery30s_data()
    {
        QTest::addColumn<qint64>("eventAt"); // ms after start; ticks come every 5 000
        QTest::addColumn<qint64>("nextRunAt");
        QTest::newRow("29.8 s before the tick at 30 s") << qint64(200) << qint64(30'000);
        QTest::newRow("29.7 s before the tick at 30 s") << qint64(300) << qint64(35'000);
    }

    void quietStreamPollsEvery30s()
    {
        QFETCH(qint64, eventAt);
        QFETCH(qint64, nextRunAt);
        Device device;
        device.pair(kL1);
        int runs = 0;
        LiveRefresh live(kL1, counting(runs));
        live.start();
        QTRY_VERIFY(live.isConnected());
        device.clock.advance(eventAt);
        device.service->pushEvent(kL1, "change");
        QTRY_COMPARE(runs, 2);
        device.clock.advance(nextRunAt - eventAt - 1);
        QCOMPARE(runs, 2);
        device.clock.advance(1);
        QCOMPARE(runs, 3);
    }

    // While down, every tick runs.
    void downStreamPollsEveryTick()
    {
        Device device;
        device.pair(kL1);
        device.service->script("GET", kEvents, {.status = 503});
        int runs = 0;
        LiveRefresh live(kL1, counting(runs), 10'000);
        live.start();
        QTRY_VERIFY(live.isReconnectPending());
        device.clock.advance(9'999);
        QCOMPARE(runs, 1);
        device.clock.advance(1);
        QCOMPARE(runs, 2);
        device.clock.advance(20'000);
        QCOMPARE(runs, 4);
    }

    // A location id the path cannot carry: no stream is asked for, and the
    // ticks still run the refresh.
    void noStreamForADotId()
    {
        Device device;
        device.pair(kL1);
        int runs = 0;
        LiveRefresh live(QStringLiteral(".."), counting(runs), 10'000);
        live.start();
        device.clock.advance(10'000);
        QCOMPARE(runs, 2);
        settleAWhile();
        QVERIFY(device.service->log().isEmpty());
        QVERIFY(!live.isConnected());
    }

    // After stop nothing runs: not the ticks, not a reconnection, not an
    // answer that was on its way.
    void nothingAfterStop()
    {
        Device device;
        device.pair(kL1);
        device.service->script("GET", kEvents,
                               {.status = 200,
                                .body = "event: ready\n\nevent: change\n\n",
                                .headers = {{"Content-Type", "text/event-stream"}},
                                .delayMs = 100});
        int runs = 0;
        LiveRefresh live(kL1, counting(runs));
        live.start();
        QTRY_COMPARE(device.service->count("GET", kEvents), 1);
        live.stop();
        QTest::qWait(300);
        device.clock.advance(120'000);
        settleAWhile();
        QCOMPARE(runs, 1);
        QCOMPARE(device.service->count("GET", kEvents), 1);
        QVERIFY(!live.isConnected());
    }

    // Events while a refresh runs leave one refresh to follow it, however
    // many they are; a stream at a real service's pace stays connected.
    void eventsWhileRunningMakeOneMore()
    {
        Device device;
        device.pair(kL1);
        Gate gate;
        int runs = 0;
        LiveRefresh live(kL1, gate.counting(runs));
        live.start();
        QCOMPARE(runs, 1);
        QTRY_VERIFY(live.isConnected());
        for (int i = 0; i < 100; ++i)
            device.service->pushEvent(kL1, "change");
        QTRY_COMPARE(live.changesHeard(), quint64(100));
        QCOMPARE(runs, 1);
        QVERIFY(live.isRefreshPending());
        gate.open();
        QTRY_COMPARE(runs, 2);
        QVERIFY(!live.isRefreshPending());
        gate.open();
        QTRY_VERIFY(!live.isRefreshing());
        QCOMPARE(runs, 2);
        QVERIFY(live.isConnected());

        // Idle again: the next event runs at once.
        device.service->pushEvent(kL1, "change");
        QTRY_COMPARE(runs, 3);
        gate.open();
        QTRY_VERIFY(!live.isRefreshing());
    }

    // 10 000 events in one second: at most two refreshes, and the stream,
    // faster than anything the till should read, is dropped and opened
    // again after the first back-off.
    void floodIsCoalescedAndDropped()
    {
        Device device;
        device.pair(kL1);
        Gate gate;
        int runs = 0;
        LiveRefresh live(kL1, gate.counting(runs));
        live.start();
        gate.open();
        QTRY_VERIFY(live.isConnected());
        QVERIFY(!live.isRefreshing());
        for (int i = 0; i < 10'000; ++i)
            device.service->pushEvent(kL1, "change");
        QTRY_VERIFY(live.isReconnectPending());
        QVERIFY(live.changesHeard() < 10'000);
        while (live.isRefreshing()) {
            gate.open();
            QCoreApplication::processEvents();
        }
        QVERIFY2(runs - 1 <= 2, QByteArray::number(runs - 1));

        QCOMPARE(device.service->count("GET", kEvents), 1);
        device.clock.advance(LiveRefresh::reconnectDelayMs(0) - 1);
        settleAWhile();
        QCOMPARE(device.service->count("GET", kEvents), 1);
        device.clock.advance(1);
        QTRY_VERIFY(live.isConnected());
        QCOMPARE(device.service->count("GET", kEvents), 2);
        QTRY_VERIFY(live.isRefreshing()); // the catch-up after reconnecting
        gate.open();
        QTRY_VERIFY(!live.isRefreshing());
    }

    // The store's live refresh: a `change` brings the orders feed and the
    // table summary; an event for a location the store has left changes
    // nothing, and neither does a feed answer that arrives after the move.
    void storeRefreshesOnChange()
    {
        Device device;
        device.pair(kL1);
        standin::StandIn &service = *device.service;
        Json orders = Json::array({Json{{"id", "o1"}, {"total", 1000}}});
        Json tables =
            Json{{"tables", Json::array({Json{{"tableId", "t1"}, {"total", 1000}, {"orderCount", 1}}})},
                 {"reservations", Json::array()}};
        service.route("GET", QStringLiteral("/api/orders"), [&](Request &r) {
            return r.queryValue(QStringLiteral("locationId")) == kL1 ? Reply::json(orders)
                                                                     : Reply::json(Json::array());
        });
        service.route("GET", QStringLiteral("/api/tables/summary"),
                      [&](Request &) { return Reply::json(tables); });

        OfflineStore store;
        velktest::await(store.start(kL1));
        QTRY_VERIFY(store.feed().ordersLoaded() && store.feed().tablesLive());
        QTRY_VERIFY(store.liveRefresh()->isConnected());
        QCOMPARE(js(store.feed().activeOrders()), js(Json::array({orders[0]})));
        QCOMPARE(store.feed().tableSummary().tables.size(), 1);
        QCOMPARE(service.count("GET", QStringLiteral("/api/orders")), 1);
        QCOMPARE(service.count("GET", QStringLiteral("/api/tables/summary")), 1);
        QCOMPARE(js(device.prefs().value(QStringLiteral("velk.offline.L1.activeOrders"))), js(orders));

        orders.push_back(Json{{"id", "o2"}, {"total", 500}});
        tables["tables"][0]["orderCount"] = 2;
        service.pushEvent(kL1, "change");
        QTRY_COMPARE(store.feed().activeOrders().size(), 2);
        QTRY_COMPARE(store.feed().tableSummary().tables.value(0).value("orderCount", 0), 2);
        QCOMPARE(service.count("GET", QStringLiteral("/api/orders")), 2);
        QCOMPARE(service.count("GET", QStringLiteral("/api/tables/summary")), 2);

        // Moving to L2 while an L1 feed answer is on its way.
        service.script("GET", QStringLiteral("/api/orders"),
                       {.status = 200, .body = R"([{"id":"late"}])", .delayMs = 200, .times = 1});
        service.pushEvent(kL1, "change");
        QTRY_COMPARE(service.count("GET", QStringLiteral("/api/orders")), 3);
        device.pair(QStringLiteral("L2"));
        velktest::await(store.start(QStringLiteral("L2")));
        QTRY_VERIFY(store.liveRefresh()->isConnected());
        QTRY_VERIFY(service.openStreams(kL1) == 0);
        QTest::qWait(400);
        QVERIFY(store.feed().activeOrders().isEmpty());
        const int asked = service.count("GET", QStringLiteral("/api/orders"));
        QCOMPARE(service.pushEvent(kL1, "change"), 0);
        settleAWhile();
        QCOMPARE(service.count("GET", QStringLiteral("/api/orders")), asked);
        QVERIFY(store.feed().activeOrders().isEmpty());
        store.clear();
    }
};

VELK_TEST(LiveRefreshTest)

#include "live_refresh_test.moc"
