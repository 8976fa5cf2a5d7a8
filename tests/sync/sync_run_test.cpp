#include "await.h"
#include "disk_syncs.h"
#include "open_tables.h"
#include "sync_fixture.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "sync/cash_shift.h"
#include "sync/list_caches.h"
#include "sync/live_refresh.h"
#include "sync/menu_file.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/pin_cache.h"
#include "sync/shared_menu.h"
#include "sync/till_messages.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

using standin::Request;
using standin::Script;

namespace {

const QString kPark = QStringLiteral("loc-park");

QString key(const QString &locationId, const char *name)
{
    return QStringLiteral("velk.offline.") + locationId + u'.' + QLatin1String(name);
}

QString menuPath(const QString &locationId)
{
    return QStringLiteral("/api/pos/") + locationId + QStringLiteral("/menu");
}

// The requests of a sync as short names, in the order the service got them;
// the event stream is left out.
QStringList syncSteps(const QList<Request> &log)
{
    QStringList steps;
    for (const Request &r : log) {
        if (r.path.endsWith(u"/menu"))
            steps.append(QStringLiteral("menu"));
        else if (r.path == u"/api/shifts")
            steps.append(QStringLiteral("shift"));
        else if (r.path.endsWith(u"/messages/read"))
            steps.append(QStringLiteral("read"));
        else if (r.path.endsWith(u"/messages"))
            steps.append(QStringLiteral("messages"));
        else if (r.path == u"/api/orders")
            steps.append(QStringLiteral("orders"));
        else if (r.path == u"/api/tables/summary")
            steps.append(QStringLiteral("tables"));
        else if (r.path.startsWith(u"/api/tables/"))
            steps.append(QStringLiteral("tab ") + r.path.section(u'/', 3, 3));
    }
    return steps;
}

// Every stored value of a location, as text.
QMap<QString, QByteArray> storedValues(Prefs &prefs, const QString &locationId)
{
    QMap<QString, QByteArray> values;
    for (const QString &k : prefs.keys(key(locationId, "")))
        values.insert(k, js(prefs.value(k)));
    return values;
}

Script answer(int status, const QByteArray &body, standin::Headers headers = {}, int delayMs = 0)
{
    Script s;
    s.status = status;
    s.body = body;
    s.headers = std::move(headers);
    s.delayMs = delayMs;
    return s;
}

QByteArray menuBody(const char *locationName)
{
    return QByteArray("{\"currency\":\"UZS\",\"locationName\":\"") + locationName +
           "\",\"categories\":[],\"products\":[]}";
}

QString locationNameOf(const OfflineStore &store)
{
    return store.menu() ? store.menu()->locationName.value_or(QString()) : QStringLiteral("<none>");
}

// A store started for the location whose first sync and first refreshes
// have ended; the service's log is empty after it.
void startSettled(Device &device, OfflineStore &store, const QString &locationId)
{
    device.pair(locationId);
    velktest::await(store.start(locationId));
    velktest::await(store.sync());
    QTRY_VERIFY(store.feed().tablesLive());
    QTRY_VERIFY(store.liveRefresh()->isConnected());
    device.service->clearLog();
}

} // namespace

class SyncTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { velkHttp().identity().setDeviceId(std::nullopt); }

    // The first sync asks without an ETag and keeps the snapshot and its
    // ETag; the next sends it and a 304 changes nothing but the time. The
    // steps run in their order.
    void menuWithItsEtag()
    {
        Device device;
        OfflineStore store;
        device.pair(kCenter);
        velktest::await(store.start(kCenter));
        velktest::await(store.sync());

        const QList<Request> first = device.service->logFor("GET", menuPath(kCenter));
        QCOMPARE(first.size(), 1);
        QVERIFY(first[0].header("If-None-Match").isEmpty());
        QVERIFY(store.online());
        QCOMPARE(locationNameOf(store), QStringLiteral("Велк Центр"));
        const auto etag = device.prefs().string(key(kCenter, "menuEtag"));
        QVERIFY(etag && !etag->isEmpty());
        const auto storedMenu = device.storedMenu(kCenter);
        QVERIFY(storedMenu && !storedMenu->isEmpty());
        // Not among the small preferences, whose every read it would slow.
        QVERIFY(!device.prefs().contains(key(kCenter, "menu")));
        QCOMPARE(store.syncedAt(), std::optional<QDateTime>(device.clock.now().toLocalTime()));
        QCOMPARE(device.prefs().string(key(kCenter, "syncedAt")),
                 std::optional<QString>(device.clock.now().toLocalTime().toString(Qt::ISODateWithMs)));

        QTRY_VERIFY(store.feed().tablesLive()); // the live refresh's first run
        device.service->clearLog();
        const auto menuBefore = store.menu();
        device.clock.advance(5000);
        QSignalSpy changed(&store, &OfflineStore::changed);
        velktest::await(store.sync());

        const QList<Request> second = device.service->logFor("GET", menuPath(kCenter));
        QCOMPARE(second.size(), 1);
        QCOMPARE(second[0].header("If-None-Match"), etag->toUtf8());
        QVERIFY(store.menu() == menuBefore); // 304: the same snapshot
        QCOMPARE(device.prefs().string(key(kCenter, "menuEtag")), etag);
        QCOMPARE(device.storedMenu(kCenter), storedMenu);
        QCOMPARE(store.syncedAt(), std::optional<QDateTime>(device.clock.now().toLocalTime()));
        QCOMPARE(syncSteps(device.service->log()).join(u','), QStringLiteral("menu,shift,messages,orders"));
        QCOMPARE(changed.count(), 1);

        // Without a snapshot in memory the stored ETag is not sent.
        store.clear();
        device.prefs().setString(key(kCenter, "menuEtag"), *etag);
        device.service->clearLog();
        velktest::await(store.start(kCenter));
        velktest::await(store.sync());
        QVERIFY(device.service->logFor("GET", menuPath(kCenter)).value(0).header("If-None-Match").isEmpty());
        QVERIFY(store.menu());
        store.clear();
    }

    // A menu from the service is built and stored off the UI thread: while
    // the disk thread is held, the UI thread goes on with the old menu.
    void menuBuiltOffTheUiThread()
    {
        Device device;
        OfflineStore store;
        startSettled(device, store, kCenter);
        const auto before = store.menu();
        QVERIFY(before);
        device.service->script("GET", menuPath(kCenter), answer(200, menuBody("Новое")));

        QSemaphore hold;
        const auto release = qScopeGuard([&] { hold.release(); });
        store.diskThread().start([&hold] { hold.acquire(); });
        auto syncing = store.sync();
        QTRY_VERIFY(store.menuLoading()); // the body is in; its build waits for the disk thread
        bool ticked = false;
        QTimer::singleShot(0, &store, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked);
        QVERIFY(store.menu() == before);
        QVERIFY(store.isSyncing());

        hold.release();
        velktest::await(std::move(syncing));
        QVERIFY(!store.menuLoading());
        QCOMPARE(locationNameOf(store), QStringLiteral("Новое"));
        QCOMPARE(device.storedMenu(kCenter), std::optional<QByteArray>(menuBody("Новое")));
        store.clear();
    }

    // The store's menus are taken apart on a worker, whoever lets go of
    // them last: the UI thread drops a menu and goes on while the worker is
    // held, and the menu still holds its texts until the worker is free.
    // With the pool gone, the menu goes where it is dropped.
    void menuTakenApartOffTheUiThread()
    {
        QStringList ids = {QStringLiteral("p-1"), QStringLiteral("p-2")};
        const auto menuOf = [&ids](QThreadPool *pool) {
            Menu menu;
            menu.popularProductIds = ids; // shared with `ids` while the menu lives
            return sharedMenu(std::move(menu), pool);
        };

        QSemaphore hold;
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        const auto release = qScopeGuard([&] { hold.release(); });
        pool.start([&hold] { hold.acquire(); });
        std::shared_ptr<Menu> menu = menuOf(&pool);
        std::shared_ptr<Menu> screensCopy = menu;
        menu.reset();
        screensCopy.reset();
        QVERIFY(!ids.isDetached());
        hold.release();
        QTRY_VERIFY(ids.isDetached());

        {
            QThreadPool gone;
            menu = menuOf(&gone);
        }
        QVERIFY(!ids.isDetached());
        menu.reset();
        QVERIFY(ids.isDetached());
    }

    // A body with a byte that is not UTF-8 is read as any text of the
    // service is, the byte as U+FFFD, and stored so; a body that makes no
    // menu leaves the stored one as it was.
    void menuBodyBytes()
    {
        Device device;
        OfflineStore store;
        startSettled(device, store, kCenter);
        Script stray = answer(200, menuBody("Ново\xff"));
        stray.times = 1;
        device.service->script("GET", menuPath(kCenter), stray);
        velktest::await(store.sync());
        QVERIFY(store.online());
        QCOMPARE(locationNameOf(store), QStringLiteral("Ново\uFFFD"));
        QCOMPARE(device.storedMenu(kCenter), std::optional<QByteArray>(menuBody("Ново\xef\xbf\xbd")));

        device.service->script("GET", menuPath(kCenter),
                               answer(200, R"({"currency":"UZS","categories":[],)"
                                           R"("products":[{"id":"p"}]})"));
        velktest::await(store.sync());
        QVERIFY(!store.online());
        QCOMPARE(locationNameOf(store), QStringLiteral("Ново\uFFFD"));
        QCOMPARE(device.storedMenu(kCenter), std::optional<QByteArray>(menuBody("Ново\xef\xbf\xbd")));
        // Nothing left beside it from the write that was not taken.
        QCOMPARE(
            QFileInfo(MenuFile::pathFor(device.prefs().path(), kCenter)).dir().entryList(QDir::Files).size(),
            1);
        store.clear();
    }

    // What each menu answer does to the snapshot, the stored ETag, the
    // online flag and the steps that follow.
    void menuAnswers_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("locationName"); // of the snapshot after the sync
        QTest::addColumn<QString>("etag");         // stored after, "-" for none
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("steps");

        const standin::Headers tagged = {{"ETag", "\"v2\""}};
        QTest::newRow("new snapshot") << answer(200, menuBody("Новое"), tagged) << "Новое"
                                      << "\"v2\"" << true << "menu,shift,messages,orders";
        QTest::newRow("new snapshot without an ETag") << answer(200, menuBody("Новое")) << "Новое"
                                                      << "-" << true << "menu,shift,messages,orders";
        QTest::newRow("body not JSON") << answer(200, "{\"currency\":", tagged) << "Старое"
                                       << "\"v1\"" << false << "menu";
        QTest::newRow("body not a menu") << answer(200, R"({"currency":5})", tagged) << "Старое"
                                         << "\"v1\"" << false << "menu";
        QTest::newRow("body a list") << answer(200, "[]", tagged) << "Старое"
                                     << "\"v1\"" << false << "menu";
        QTest::newRow("server error") << answer(500, "") << "Старое"
                                      << "\"v1\"" << false << "menu";
        QTest::newRow("refused") << answer(404, R"({"message":"Точка не найдена"})") << "Старое"
                                 << "\"v1\"" << false << "menu";
    }

    void menuAnswers()
    {
        QFETCH(Script, script);
        QFETCH(QString, locationName);
        QFETCH(QString, etag);
        QFETCH(bool, online);
        QFETCH(QString, steps);

        Device device;
        Prefs &prefs = device.prefs();
        prefs.set(key(kCenter, "menu"), Json(menuBody("Старое").toStdString()));
        prefs.setString(key(kCenter, "menuEtag"), QStringLiteral("\"v1\""));
        Script unchanged = answer(304, {});
        unchanged.times = 1; // the first sync's
        device.service->script("GET", menuPath(kCenter), unchanged);
        OfflineStore store;
        startSettled(device, store, kCenter);
        QCOMPARE(locationNameOf(store), QStringLiteral("Старое"));
        device.service->script("GET", menuPath(kCenter), script);

        device.clock.advance(1000);
        const auto syncedBefore = store.syncedAt();
        QSignalSpy changed(&store, &OfflineStore::changed);
        velktest::await(store.sync());
        QCOMPARE(device.service->logFor("GET", menuPath(kCenter)).value(0).header("If-None-Match"),
                 QByteArray("\"v1\""));
        QCOMPARE(locationNameOf(store), locationName);
        QCOMPARE(prefs.string(key(kCenter, "menuEtag")).value_or(QStringLiteral("-")), etag);
        QCOMPARE(store.online(), online);
        QVERIFY(!store.deviceUnlinked());
        QCOMPARE(syncSteps(device.service->log()).join(u','), steps);
        QCOMPARE(changed.count(), 1);
        if (online) {
            QCOMPARE(device.storedMenu(kCenter), std::optional<QByteArray>(script.body));
            QCOMPARE(store.syncedAt(), std::optional<QDateTime>(device.clock.now().toLocalTime()));
        } else {
            QCOMPARE(device.storedMenu(kCenter), std::optional<QByteArray>(menuBody("Старое")));
            QCOMPARE(store.syncedAt(), syncedBefore);
        }
        store.clear();
    }

    // 410 to the menu call (the device id the service no longer knows for
    // the location) raises the unlink flag and stops the sync there.
    void goneMeansUnlinked_data()
    {
        QTest::addColumn<QString>("deviceId"); // empty: none known
        QTest::addColumn<QString>("pairedTo"); // where the service has the device, empty: nowhere
        QTest::addColumn<bool>("unlinked");
        QTest::newRow("no device id") << ""
                                      << "" << false;
        QTest::newRow("device of this location") << "dev-1" << kCenter << false;
        QTest::newRow("device of another location") << "dev-1" << kPark << true;
        QTest::newRow("device unknown") << "dev-1"
                                        << "" << true;
    }

    void goneMeansUnlinked()
    {
        QFETCH(QString, deviceId);
        QFETCH(QString, pairedTo);
        QFETCH(bool, unlinked);

        Device device;
        if (!pairedTo.isEmpty())
            device.service->state()["devices"][deviceId.toStdString()] =
                Json{{"locationId", pairedTo.toStdString()}};
        if (!deviceId.isEmpty())
            velkHttp().identity().setDeviceId(deviceId);
        OfflineStore store;
        bool unlinkSeen = false;
        connect(&store, &OfflineStore::changed, this,
                [&] { unlinkSeen = unlinkSeen || store.deviceUnlinked(); });
        device.pair(kCenter);
        velktest::await(store.start(kCenter));
        velktest::await(store.sync());

        QCOMPARE(
            device.service->logFor("GET", menuPath(kCenter)).value(0).queryValue(QStringLiteral("deviceId")),
            deviceId);
        QCOMPARE(store.deviceUnlinked(), unlinked);
        QCOMPARE(unlinkSeen, unlinked);
        QCOMPARE(store.online(), !unlinked);
        QCOMPARE(device.service->count("GET", QStringLiteral("/api/shifts")), unlinked ? 0 : 1);
        QCOMPARE(store.menu() != nullptr, !unlinked);
        store.clear();
        QVERIFY(!store.deviceUnlinked());
    }

    // Two syncs asked for together make one; syncNow during a sync waits for
    // it and then runs a whole one of its own.
    void syncIsSingleFlightAndSyncNowWaits()
    {
        Device device;
        OfflineStore store;
        startSettled(device, store, kCenter);
        Script slow;
        slow.status = 200;
        slow.body = menuBody("Медленное");
        slow.delayMs = 300;
        device.service->script("GET", menuPath(kCenter), slow);

        bool firstDone = false, secondDone = false, nowDone = false;
        QStringList stepsWhenFirstEnded;
        auto first = [&]() -> QCoro::Task<> {
            co_await store.sync();
            stepsWhenFirstEnded = syncSteps(device.service->log());
            firstDone = true;
        };
        auto second = [&]() -> QCoro::Task<> {
            co_await store.sync();
            secondDone = true;
        };
        auto now = [&]() -> QCoro::Task<> {
            co_await store.syncNow();
            nowDone = true;
        };
        auto a = first();
        auto b = second();
        auto c = now();
        QTRY_VERIFY_WITH_TIMEOUT(nowDone, 5000);
        QVERIFY(firstDone && secondDone);
        QCOMPARE(stepsWhenFirstEnded.join(u','), QStringLiteral("menu,shift,messages,orders"));
        QCOMPARE(syncSteps(device.service->log()).join(u','),
                 QStringLiteral("menu,shift,messages,orders,menu,shift,messages,orders"));

        // With no sync running, syncNow is one sync.
        device.service->clearLog();
        velktest::await(store.syncNow());
        QCOMPARE(device.service->count("GET", menuPath(kCenter)), 1);
        store.clear();
    }

    // The periodic sync runs on the store's clock, every 120 seconds.
    void periodicSyncOnTheClock()
    {
        Device device;
        OfflineStore store;
        startSettled(device, store, kCenter);

        device.clock.advance(OfflineStore::kSyncPeriodMs - 1);
        QVERIFY(!store.isSyncing());
        device.clock.advance(1);
        QVERIFY(store.isSyncing());
        velktest::await(store.sync()); // joins the periodic one
        QCOMPARE(device.service->count("GET", menuPath(kCenter)), 1);
        QCOMPARE(device.service->count("GET", QStringLiteral("/api/shifts")), 1);
        device.clock.advance(OfflineStore::kSyncPeriodMs);
        QVERIFY(store.isSyncing());
        velktest::await(store.sync());
        QCOMPARE(device.service->count("GET", menuPath(kCenter)), 2);

        store.clear();
        device.clock.advance(OfflineStore::kSyncPeriodMs);
        QVERIFY(!store.isSyncing());
        QCOMPARE(device.service->count("GET", menuPath(kCenter)), 2);
    }

    // A `change` event from the service refreshes the orders feed and the
    // table summary.
    void changeEventRefreshesOrdersAndTables()
    {
        Device device;
        OfflineStore store;
        startSettled(device, store, kCenter);
        QCOMPARE(device.service->pushEvent(kCenter, "change"), 1);
        QTRY_COMPARE(device.service->count("GET", QStringLiteral("/api/orders")), 1);
        QTRY_COMPARE(device.service->count("GET", QStringLiteral("/api/tables/summary")), 1);
        QCOMPARE(device.service->count("GET", menuPath(kCenter)), 0);
        store.clear();
    }

    // Tabs are fetched in the background for the tables whose total or order
    // count changed since the last summary, and kept as `tab.<tableId>`; a
    // failed fetch is not repeated until its table changes again.
    void tabsOfChangedTablesArePrefetched()
    {
        Device device;
        OfflineStore store;
        startSettled(device, store, kCenter);

        struct Step
        {
            const char *tables;
            const char *reservations;
            const char *fetched; // tab requests, in order
        };
        const Step steps[] = {
            {R"([{"tableId":"t1","total":500,"orderCount":1},{"tableId":"t2","total":300},)"
             R"({"total":7},{"tableId":"t3","total":100,"orderCount":1}])",
             "[]", "t1,t2,t3"},
            // The same summary is no change at all.
            {R"([{"tableId":"t1","total":500,"orderCount":1},{"tableId":"t2","total":300},)"
             R"({"total":7},{"tableId":"t3","total":100,"orderCount":1}])",
             "[]", ""},
            // A booking changes the summary but no table row.
            {R"([{"tableId":"t1","total":500,"orderCount":1},{"tableId":"t2","total":300},)"
             R"({"total":7},{"tableId":"t3","total":100,"orderCount":1}])",
             R"([{"id":"r1","tableId":"t2","startsAt":"2026-03-02T12:00:00Z"}])", ""},
            {R"([{"tableId":"t1","total":900,"orderCount":1},{"tableId":"t2","total":300,"orderCount":null},)"
             R"({"total":7},{"tableId":"t3","total":100,"orderCount":1}])",
             "[]", "t1"},
            {R"([{"tableId":"t1","total":900,"orderCount":2},{"tableId":"t3","total":100,"orderCount":1}])",
             "[]", "t1"},
        };
        for (const Step &step : steps) {
            device.service->clearScripts();
            device.service->clearLog();
            device.service->script("GET", QStringLiteral("/api/tables/summary"),
                                   answer(200, QByteArray(R"({"tables":)") + step.tables +
                                                   R"(,"reservations":)" + step.reservations + "}"));
            for (const char *table : {"t1", "t2"}) {
                const QByteArray tab = QByteArray("{\"tableId\":\"") + table + "\",\"orders\":[]}";
                device.service->script("GET", QStringLiteral("/api/tables/%1/tab").arg(QLatin1String(table)),
                                       answer(200, tab));
            }
            device.service->script("GET", QStringLiteral("/api/tables/t3/tab"), answer(500, ""));
            velktest::await(store.feed().refreshTables());
            const QStringList expected = QString::fromLatin1(step.fetched).split(u',', Qt::SkipEmptyParts);
            QTRY_COMPARE(syncSteps(device.service->log()).size(), 1 + expected.size());
            QTest::qWait(50);
            QStringList tabs = syncSteps(device.service->log()).mid(1);
            tabs.replaceInStrings(QStringLiteral("tab "), QString());
            // The fetches run side by side: they reach the service in any order.
            tabs.sort();
            QCOMPARE(tabs, expected);
        }
        QTRY_VERIFY(store.lists().cached(QStringLiteral("tab.t1")).has_value());
        QCOMPARE(js(store.lists().cached(QStringLiteral("tab.t1")).value()),
                 QByteArray(R"([{"tableId":"t1","orders":[]}])"));
        QCOMPARE(js(device.prefs().value(key(kCenter, "list.tab.t2"))),
                 QByteArray(R"([{"tableId":"t2","orders":[]}])"));
        QVERIFY(!store.lists().cached(QStringLiteral("tab.t3")));
        store.clear();
    }

    // A summary in which 200 tables opened fetches 200 tabs; the copies are
    // no sales: the burst asks for no disk sync of its own, the screens hear
    // of the summary once and of the tabs once, when the last has come, and
    // the tabs reach the file together once the burst is over.
    void busyFloorIsOneBurst()
    {
        constexpr int kTables = 200;
        Device device;
        OfflineStore store;
        startSettled(device, store, kCenter);
        device.prefs().flushCached();
        addOpenTables(*device.service, kCenter, kTables);

        int summaryNotes = 0, listNotes = 0, otherNotes = 0;
        connect(&store.feed(), &OrdersFeed::changed, this, [&] { ++summaryNotes; });
        connect(&store.lists(), &ListCaches::changed, this, [&] { ++listNotes; });
        connect(&store, &OfflineStore::changed, this, [&] { ++otherNotes; });
        connect(&store.outbox(), &Outbox::changed, this, [&] { ++otherNotes; });
        connect(&store.shift(), &CashShift::changed, this, [&] { ++otherNotes; });
        connect(&store.messages(), &TillMessages::changed, this, [&] { ++otherNotes; });
        const auto tabsFetched = [&] {
            const QStringList steps = syncSteps(device.service->log());
            return int(std::count_if(steps.cbegin(), steps.cend(),
                                     [](const QString &step) { return step.startsWith(u"tab "); }));
        };
        const long long syncsBefore = velktest::diskSyncs();

        velktest::await(store.feed().refreshTables());
        QCOMPARE(summaryNotes, 1);
        // Told once, after the last tab came.
        QTRY_COMPARE_WITH_TIMEOUT(listNotes, 1, 60'000);
        QCOMPARE(tabsFetched(), kTables);
        for (int i = 0; i < kTables; ++i) {
            const QString name = QStringLiteral("tab.busy-") + QString::number(i);
            QVERIFY2(!store.lists().isRefreshing(name), qPrintable(name));
            QVERIFY2(store.lists().held(name).has_value(), qPrintable(name));
        }
        QCOMPARE(summaryNotes, 1);
        QCOMPARE(otherNotes, 0);
        QCOMPARE(velktest::diskSyncs() - syncsBefore, 0LL);

        // The burst's quiet time on the store's clock: one write of them all.
        QVERIFY(device.prefs().cachedWaiting() > kTables);
        device.clock.advance(Prefs::kCacheQuietMs);
        QCOMPARE(device.prefs().cachedWaiting(), 0);
        QVERIFY2(velktest::diskSyncs() - syncsBefore <= 20,
                 qPrintable(QString::number(velktest::diskSyncs() - syncsBefore)));
        Prefs reader(device.prefs().path());
        QCOMPARE(reader.keys(key(kCenter, "list.tab.busy-")).size(), kTables);
        QCOMPARE(js(reader.value(key(kCenter, "tables"))), js(store.feed().rawTables()));
        QCOMPARE(listNotes, 1);
        store.clear();
    }

    // An answer that arrives after the store moved to another location
    // changes nothing: neither the store nor the old location's values.
    void lateAnswersAreDropped_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("menu") << menuPath(kCenter) << menuBody("Поздно");
        QTest::newRow("shift") << QStringLiteral("/api/shifts") << QByteArray(R"({"id":"s-late"})");
        QTest::newRow("messages") << QStringLiteral("/api/pos/loc-center/messages")
                                  << QByteArray(R"({"messages":[{"id":"m-late"}]})");
        QTest::newRow("orders") << QStringLiteral("/api/orders")
                                << QByteArray(R"({"orders":[{"id":"o-late"}]})");
    }

    void lateAnswersAreDropped()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);

        Device device;
        OfflineStore store;
        startSettled(device, store, kCenter);
        device.service->script("GET", path, answer(200, body, {{"ETag", "\"late\""}}, 400));

        auto late = store.sync();
        QTRY_COMPARE(device.service->count("GET", path), 1);
        const auto before = storedValues(device.prefs(), kCenter);
        device.service->clearScripts();
        device.pair(kPark);
        velktest::await(store.start(kPark));
        velktest::await(std::move(late));
        QTest::qWait(100);

        QCOMPARE(storedValues(device.prefs(), kCenter), before);
        QCOMPARE(store.locationId(), std::optional<QString>(kPark));
        QVERIFY(!store.shift().current());
        for (const Json &message : store.messages().items())
            QVERIFY(message.value("id", std::string()) != "m-late");
        for (const Json &order : store.feed().activeOrders())
            QVERIFY(order.value("id", std::string()) != "o-late");
        if (store.menu())
            QCOMPARE(locationNameOf(store), QStringLiteral("Велк Парк"));
        store.clear();
    }
};

VELK_TEST(SyncTest)

#include "sync_run_test.moc"
