/*
 * Drives the outbox of an offline till against a scripted test service and checks what becomes of
 * queued operations: sent in order, held for a later run, dropped, or moved to the rejected list.
 * A test builds its own till, queues entries, scripts answers or takes the service down, then
 * awaits replay() and compares the store's lists with the service's request log. Time limits are
 * crossed by moving the device clock by hand. Many tests end by starting the till again, to show
 * that the lists were also kept on the device. The service goes down before such a restart
 * wherever entries must not be sent meanwhile.
 */
#include "core/service/shift_requests.h"
#include "core/uuid.h"
#include "outbox_support.h"
#include "sync/live_refresh.h"
#include "test_main.h"

#include "core/service/wire_time.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

using namespace outboxtest;

namespace {

// A GET of the menu serves as the visible sign of a sync: tests count these requests to tell
// whether one ran, and refuse one to make a sync fail.
const QString kMenuPath = QStringLiteral("/api/pos/loc-center/menu");

// The entry at the head of the outbox in the outcome table, and where its
// replay goes.
struct Head
{
    Json entry;
    QByteArray method = "POST";
    QString path;
};

// Builds a valid entry with the outbox's own builders; the malformed kinds then break one field by
// hand. The path is the one the entry has, or would have had before it was broken, so a count of
// zero there shows that nothing was sent. The order kind has the fixed id "head"; the cash,
// close_tab and refund kinds get a new clientUuid on each call, so a test must keep the returned
// entry to compare ids later.
Head headOf(const QString &kind)
{
    if (kind == u"order")
        return {order(QStringLiteral("head")), "POST", QStringLiteral("/api/orders")};
    if (kind == u"items_status")
        return {outbox::itemsStatus(QStringLiteral("ord-x"), {QStringLiteral("item-1")},
                                    QStringLiteral("in_progress")),
                "POST", QStringLiteral("/api/orders/ord-x/items/status")};
    if (kind == u"order_status")
        return {outbox::orderStatus(QStringLiteral("ord-x"), QStringLiteral("completed"),
                                    QStringLiteral("u-cashier")),
                "POST", QStringLiteral("/api/orders/ord-x/status")};
    if (kind == u"precheck")
        return {outbox::precheck(QStringLiteral("ord-x")), "POST",
                QStringLiteral("/api/orders/ord-x/precheck")};
    if (kind == u"fire_course") {
        const Json items = Json::array({Json{{"id", "item-1"}}});
        return {outbox::fireCourse({.course = 2,
                                    .items = items,
                                    .orderRef = QStringLiteral("ord-x"),
                                    .tableId = QStringLiteral("t-1"),
                                    .userId = QStringLiteral("u-cashier")}),
                "POST", QStringLiteral("/api/orders/ord-x/fire-course")};
    }
    if (kind == u"cash") {
        const Json body = {{"clientUuid", newUuid()},
                           {"type", "withdrawal"},
                           {"amount", 25000},
                           {"note", nullptr},
                           {"userId", "u-cashier"}};
        return {outbox::cashOp(QStringLiteral("shift-x"), body), "POST",
                QStringLiteral("/api/shifts/shift-x/cash")};
    }
    if (kind == u"close_tab without tableId") {
        Json entry = outbox::closeTab({.clientUuid = newUuid(),
                                       .tableId = QStringLiteral("t-1"),
                                       .userId = QStringLiteral("u-cashier")});
        // Only the entry's own field goes; the rest stays as the builder made it, so the rejection
        // can be pinned on this one missing key.
        entry.erase("tableId");
        return {entry, "POST", QStringLiteral("/api/tables/t-1/close-tab")};
    }
    if (kind == u"cancel with a body that is a list") {
        Json entry = outbox::cancelOrder(QStringLiteral("ord-x"), QStringLiteral("гость ушёл"), {}, 100);
        entry["body"] = Json::array();
        return {entry, "POST", QStringLiteral("/api/orders/ord-x/status")};
    }
    if (kind == u"refund with a path to another host") {
        Json entry =
            outbox::refund({.amount = 100, .clientUuid = newUuid(), .orderId = QStringLiteral("ord-x")});
        // Placed straight after a scheme and host, a path that starts with @ would turn that host
        // into the user part of the URL and name a different host. The entry has to be rejected
        // before any request is made.
        entry["_path"] = "@elsewhere.example/api/orders";
        return {entry, "POST", QStringLiteral("/api/orders/ord-x/refund")};
    }
    if (kind == u"items_status with a numeric order id") {
        Json entry =
            outbox::itemsStatus(QStringLiteral("7"), {QStringLiteral("item-1")}, QStringLiteral("ready"));
        // The digits match the text id "7" given to the builder, so only the JSON type is wrong. A
        // check that merely turned the value into text would let it pass.
        entry["orderId"] = 7;
        return {entry, "POST", QStringLiteral("/api/orders/7/items/status")};
    }
    // qFatal ends the process, so a misspelt kind in a data table stops the run here and no return
    // is needed after it.
    qFatal("unknown head %s", qPrintable(kind));
}

// Body of a refused request. A null argument leaves its key out altogether instead of writing an
// empty text, so refusal("x") has a message and no code, which is how a plain 409 differs from one
// whose code asks the till to wait.
Json refusal(const char *message, const char *code = nullptr)
{
    Json body = Json::object();
    if (message)
        body["message"] = message;
    if (code)
        body["code"] = code;
    return body;
}

} // namespace

// Qt Test runs each private slot as a test and calls it once per row of the slot with the same
// name and _data at the end. The tests share no members, so they can run alone or in any order.
class OutboxReplayTest : public QObject
{
    Q_OBJECT

private slots:
    // What becomes of the head of the outbox for each answer, what the
    // stand-in saw, and whether the entry queued behind it went out.
    void replayOutcome_data()
    {
        // The columns are filled by position: a value streamed into a row must stand in the order
        // of these calls and have the declared type. Bare string literals are stored as QString.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");      // scripted answer; 0: the route answers itself
        QTest::addColumn<QByteArray>("body"); // of the scripted answer
        QTest::addColumn<QString>("failure"); // "timeout", "down" or ""
        QTest::addColumn<QString>("fate");    // delivered, waits, dropped, rejected
        QTest::addColumn<QString>("error");   // the rejected entry's text
        // A refusal is still an answer and leaves the till online, even a 401 or 409. The rows
        // that expect 0 are the 503, the 200 with an unreadable body, the time-out and the lost
        // connection.
        QTest::addColumn<int>("online");      // after the run: 1 on, 0 off
        QTest::addColumn<bool>("syncs");
        // Zero in the malformed rows, which are rejected before anything is sent, and in the row
        // without a connection.
        QTest::addColumn<int>("seen"); // requests for the head

        // An empty body needs a real QByteArray, since a "" literal would be stored as a QString
        // and not fit the column.
        const QByteArray none;
        // newRow() returns a reference to a row that cannot be copied, and a lambda with a deduced
        // return type would drop the reference. Handing back the address avoids the copy, hence
        // the * in front of each row.
        auto row = [](const char *name) { return &QTest::newRow(name); };
        *row("200 delivered") << "order" << 0 << none << ""
                              << "delivered"
                              << "" << 1 << false << 1;
        *row("401 waits") << "order" << 401 << js(refusal("Unauthorized")) << ""
                          << "waits"
                          << "" << 1 << false << 1;
        *row("408 waits") << "order" << 408 << js(Json::object()) << ""
                          << "waits"
                          << "" << 1 << false << 1;
        *row("426 waits") << "cash" << 426 << js(refusal("Обновите приложение")) << ""
                          << "waits"
                          << "" << 1 << false << 1;
        *row("429 waits") << "fire_course" << 429 << none << ""
                          << "waits"
                          << "" << 1 << false << 1;
        *row("409 without text: rejected, sync") << "order" << 409 << js(Json::object()) << ""
                                                 << "rejected"
                                                 << "Ошибка сервера (409)" << 1 << true << 1;
        *row("422 with a message: rejected") << "order" << 422 << js(refusal("Товар снят с продажи")) << ""
                                             << "rejected"
                                             << "Товар снят с продажи" << 1 << false << 1;
        *row("400 with an error text") << "cash" << 400 << js(Json{{"error", "Неверная операция"}}) << ""
                                       << "rejected"
                                       << "Неверная операция" << 1 << false << 1;
        *row("409 cash refused, sync")
            << "cash" << 409 << js(refusal("В кассе нет такой суммы", "not_enough_cash")) << ""
            << "rejected"
            << "В кассе нет такой суммы" << 1 << true << 1;
        *row("409 fire_course rejected") << "fire_course" << 409 << js(refusal("Нет курсов для подачи")) << ""
                                         << "rejected"
                                         << "Нет курсов для подачи" << 1 << true << 1;
        *row("503 waits, offline") << "order" << 503 << none << ""
                                   << "waits"
                                   << "" << 0 << false << 1;
        *row("200 unreadable body waits, offline") << "order" << 200 << QByteArray("<html>ok</html>") << ""
                                                   << "waits"
                                                   << "" << 0 << false << 1;
        *row("time-out waits, offline") << "order" << 0 << none << "timeout"
                                        << "waits"
                                        << "" << 0 << false << 1;
        *row("no connection waits, offline") << "items_status" << 0 << none << "down"
                                             << "waits"
                                             << "" << 0 << false << 0;
        *row("order_not_synced waits")
            << "items_status" << 409 << js(refusal("Заказ ещё не синхронизирован", "order_not_synced")) << ""
            << "waits"
            << "" << 1 << false << 1;
        *row("shift_not_synced waits")
            << "cash" << 409 << js(refusal("Смена ещё не синхронизирована", "shift_not_synced")) << ""
            << "waits"
            << "" << 1 << false << 1;
        *row("op_in_progress waits") << "order" << 409 << js(refusal("Идёт обработка", "op_in_progress"))
                                     << ""
                                     << "waits"
                                     << "" << 1 << false << 1;
        *row("items_status refused: dropped")
            << "items_status" << 404 << js(refusal("Позиция не найдена")) << ""
            << "dropped"
            << "" << 1 << false << 1;
        *row("order_status refused 409: dropped, no sync")
            << "order_status" << 409 << js(refusal("Заказ закрыт")) << ""
            << "dropped"
            << "" << 1 << false << 1;
        *row("precheck refused: dropped") << "precheck" << 400 << none << ""
                                          << "dropped"
                                          << "" << 1 << false << 1;
        *row("malformed: close_tab without tableId") << "close_tab without tableId" << 0 << none << ""
                                                     << "rejected"
                                                     << "malformed: tableId is missing" << 1 << false << 0;
        *row("malformed: generic body not an object")
            << "cancel with a body that is a list" << 0 << none << ""
            << "rejected"
            << "malformed: body is not an object" << 1 << false << 0;
        *row("malformed: path that is not the service's")
            << "refund with a path to another host" << 0 << none << ""
            << "rejected"
            << "malformed: _path is not a service path" << 1 << false << 0;
        *row("malformed: order id not a text") << "items_status with a numeric order id" << 0 << none << ""
                                               << "rejected"
                                               << "malformed: orderId is not a text" << 1 << false << 0;
    }

    // Queues the head and a follower, makes the head meet the row's answer, runs one replay, and
    // checks the request log, the three lists and the online flag. The follower tells a run that
    // stopped from one that went on: it may leave only when the head is out of the way. The lists
    // are then checked again after a restart.
    void replayOutcome()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        QFETCH(QString, fate);
        QFETCH(QString, error);
        QFETCH(int, online);
        QFETCH(bool, syncs);
        QFETCH(int, seen);

        Till till;
        // The reference belongs to the store the till has now. After till.restart() the checks go
        // through till.store again and must not use this name.
        OfflineStore &store = *till.store;
        // Whether this build's sync asks the service at all (it does once
        // the sync is in place); only then can a started sync be seen.
        const bool syncVisible = till.service().count("GET", kMenuPath) > 0;
        // Starting the till may already have read the menu, so a sync caused by the replay is seen
        // as a rise above this number, not as a count above zero.
        const int menusBefore = till.service().count("GET", kMenuPath);

        const Head head = headOf(kind);
        const Json follower = order(QStringLiteral("follower"));
        // Queued with append, not with enqueueOrder, which starts a run by itself: the answer for
        // the head is scripted further down and must be in place before anything is sent.
        QVERIFY(store.outbox().append(head.entry));
        QVERIFY(store.outbox().append(follower));
        // The script holds for one request only. An order head and the follower go to the same
        // path, so with more than one use the follower would meet the head's refusal too. Status 0
        // scripts nothing and leaves the answer to the route.
        if (status)
            till.service().script(head.method, head.path, {.status = status, .body = body, .times = 1});
        // The request is taken but gets no answer, so the run can end only through its own time
        // limit.
        if (failure == u"timeout")
            till.service().script(head.method, head.path, {.hang = true, .times = 1});
        if (failure == u"down")
            till.service().setDown(true);

        // replay() starts working before it is awaited, which is why flushing() must already be
        // true on the next line.
        auto run = store.outbox().replay();
        QVERIFY(store.outbox().flushing());
        if (failure == u"timeout") {
            // The request has to be under way before the clock moves. If the clock were advanced
            // first, the time limit would start counting afterwards, and the await below would
            // have nothing to end it.
            QTRY_COMPARE(till.service().count(head.method, head.path), 1);
            till.device.clock.advance(6000);
        }
        velktest::await(std::move(run));
        QVERIFY(!store.outbox().flushing());

        // An order head shares method and path with the follower, so path alone cannot tell them
        // apart. In the row "200 delivered" the log holds two POSTs to /api/orders: the one with
        // the follower's uuid sets the flag, the other counts for the head, giving 1.
        int headRequests = 0;
        bool followerSent = false;
        for (const auto &request : till.service().log()) {
            const Json sent = request.json();
            // The log also holds requests without a JSON object as body, and value() throws on
            // those, so the type is checked first.
            const QString uuid = sent.is_object()
                                     ? QString::fromStdString(sent.value("clientUuid", std::string()))
                                     : QString();
            if (request.method == "POST" && uuid == u"follower")
                followerSent = true;
            else if (request.method == head.method && request.path == head.path)
                ++headRequests;
        }
        QCOMPARE(headRequests, seen);

        const QString headId = uuidOf(head.entry);
        if (fate == u"waits") {
            // Both entries stay and keep their order: a head that waits holds back whatever is
            // queued behind it.
            QCOMPARE(uuids(store.outbox().entries()), headId + QStringLiteral(",follower"));
            QVERIFY(!followerSent);
            QVERIFY(store.outbox().rejected().isEmpty());
            // Only the codes order_not_synced, shift_not_synced and op_in_progress put a time
            // stamp on the entry. A 401, 408, 426, 429 or lost connection also leaves it waiting,
            // but with no _waitSince, so the thirty-minute limit does not start for it.
            const bool waitingCode = body.contains("_not_synced") || body.contains("op_in_progress");
            QCOMPARE(
                QString::fromStdString(store.outbox().entries().first().value("_waitSince", std::string())),
                waitingCode ? wire::localIso(till.device.clock.now().toLocalTime()) : QString());
        } else {
            // For the other three fates the head has left the queue and the run went on. The
            // delivered list tells them apart: the head's id is there only if the service accepted
            // it, while a dropped head appears in neither list.
            QCOMPARE(uuids(store.outbox().entries()), QString());
            QVERIFY(followerSent);
            QCOMPARE(store.outbox().delivered().last(), QStringLiteral("follower"));
            QCOMPARE(store.outbox().delivered().contains(headId), fate == u"delivered");
        }
        if (fate == u"rejected") {
            QCOMPARE(store.outbox().rejected().size(), 1);
            const Json &rejected = store.outbox().rejected().first();
            QCOMPARE(QString::fromStdString(rejected.value("_error", std::string())), error);
            QCOMPARE(QString::fromStdString(rejected.value("_rejectedAt", std::string())),
                     wire::localIso(till.device.clock.now().toLocalTime()));
            // Rejected rows with no request are the malformed ones. Their id is not compared,
            // because an entry that lacks one is still given one in the rejected list, as
            // malformedEntryWithoutIdCanBeDismissed shows.
            if (seen)
                QCOMPARE(uuidOf(rejected), headId);
        } else {
            QVERIFY(store.outbox().rejected().isEmpty());
        }
        QCOMPARE(int(store.online()), online);
        // The sync a 409 starts is seen while the service still answers.
        if (syncVisible && syncs)
            QTRY_VERIFY(till.service().count("GET", kMenuPath) > menusBefore);

        // Everything changed reached the device.
        till.service().setDown(true);
        // With the service down the new store cannot send the waiting entries, so the lists read
        // back are what the first store had written.
        till.restart();
        QCOMPARE(uuids(till.store->outbox().entries()),
                 fate == u"waits" ? headId + QStringLiteral(",follower") : QString());
        QCOMPARE(till.store->outbox().rejected().size(), fate == u"rejected" ? 1 : 0);
        QCOMPARE(till.store->outbox().delivered().contains(QStringLiteral("follower")), fate != u"waits");

        // Checked last so that an unwanted sync has had time to show. The restart adds nothing to
        // the count, as requests made while the service is down do not reach its log.
        if (syncVisible && !syncs)
            QCOMPARE(till.service().count("GET", kMenuPath), menusBefore);
    }

    // An entry refused with op_in_progress is stamped once; a refusal ten
    // minutes on keeps the first stamp; one after more than thirty minutes
    // is final: a money entry moves to the rejected list, a status change is
    // dropped, and the run goes on behind it.
    void waitingCodeHoldsForThirtyMinutes_data()
    {
        QTest::addColumn<QString>("kind");
        // Counted from the first refusal, not from the second attempt ten minutes later.
        QTest::addColumn<qint64>("lastAfterMs");
        QTest::addColumn<QString>("fate");
        QTest::newRow("order after 31 min") << "order" << qint64(31 * 60'000) << "rejected";
        QTest::newRow("items_status after 31 min") << "items_status" << qint64(31 * 60'000) << "dropped";
        // The limit itself still waits: 30 * 60'000 = 1,800,000 ms keeps the entry, and the next
        // row's 1,800,001 ms ends it.
        QTest::newRow("order at exactly 30 min still waits") << "order" << qint64(30 * 60'000) << "waits";
        QTest::newRow("order 1 ms past 30 min") << "order" << qint64(30 * 60'000 + 1) << "rejected";
    }

    void waitingCodeHoldsForThirtyMinutes()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, lastAfterMs);
        QFETCH(QString, fate);

        Till till;
        OfflineStore &store = *till.store;
        const Head head = headOf(kind);
        QVERIFY(store.outbox().append(head.entry));
        QVERIFY(store.outbox().append(order(QStringLiteral("follower"))));
        // Three uses match the three runs below, each of which sends the head once. When the third
        // refusal is final, the script is used up, so the follower gets the route's own answer
        // even where it shares the head's path.
        till.service().script(
            head.method, head.path,
            {.status = 409, .body = js(refusal("Операция выполняется", "op_in_progress")), .times = 3});
        // The device clock stands still unless the test moves it, so the stamp can be compared
        // exactly with a text made before the run.
        const QDateTime t0 = till.device.clock.now();
        const QString stamp = wire::localIso(t0.toLocalTime());

        velktest::await(store.outbox().replay());
        QCOMPARE(QString::fromStdString(store.outbox().entries().first().value("_waitSince", std::string())),
                 stamp);

        // Set from t0 and not advanced step by step, so the age of the stamp at each attempt is
        // exact.
        till.device.clock.setNow(t0.addSecs(10 * 60));
        velktest::await(store.outbox().replay());
        QCOMPARE(QString::fromStdString(store.outbox().entries().first().value("_waitSince", std::string())),
                 stamp);
        // One request per run. For an order head this also shows that the follower has not gone
        // out, since it would be counted on the same path.
        QCOMPARE(till.service().count(head.method, head.path), 2);

        till.device.clock.setNow(t0.addMSecs(lastAfterMs));
        velktest::await(store.outbox().replay());
        if (fate == u"waits") {
            QCOMPARE(uuids(store.outbox().entries()), uuidOf(head.entry) + QStringLiteral(",follower"));
            return;
        }
        QCOMPARE(uuids(store.outbox().entries()), QString());
        // The head's id is missing here in both remaining fates: neither a rejected nor a dropped
        // entry counts as delivered.
        QCOMPARE(store.outbox().delivered(), QStringList{QStringLiteral("follower")});
        QCOMPARE(store.outbox().rejected().size(), fate == u"rejected" ? 1 : 0);
        if (fate == u"rejected") {
            QCOMPARE(QString::fromStdString(store.outbox().rejected().first().value("_error", std::string())),
                     QStringLiteral("Операция выполняется"));
            // The stamp moves to the rejected list with the entry; retriedEntryKeepsItsWait
            // depends on that.
            QCOMPARE(
                QString::fromStdString(store.outbox().rejected().first().value("_waitSince", std::string())),
                stamp);
        }
    }

    // A run that stops for want of an answer leaves everything in place and
    // sends nothing behind the head; the next run picks up where it stopped
    // and sends every entry once, oldest first.
    void stopsAndResumesInOrder()
    {
        Till till;
        OfflineStore &store = *till.store;
        till.service().setDown(true);
        QVERIFY(store.outbox().enqueueOrder(order(QStringLiteral("o1"))));
        // The order has no id from the service yet, so the change names it by its clientUuid
        // behind "client:". That text goes into the request path unchanged, and it can only mean
        // something to the service once o1 has arrived, hence the need for strict order.
        QVERIFY(store.outbox().enqueueItemsStatus(QStringLiteral("client:o1"), {QStringLiteral("x")},
                                                  QStringLiteral("in_progress")));
        QVERIFY(store.outbox().enqueueOrder(order(QStringLiteral("o2"))));
        // Waits until the attempts have ended, so the checks below see a settled queue and not a
        // run in progress.
        velktest::await(store.outbox().replay());
        QCOMPARE(store.outbox().entries().size(), 3);
        QVERIFY(!store.online());
        QVERIFY(till.writes().isEmpty());

        // The item id is not the service's: the status change is refused and
        // dropped, and the run goes on.
        till.service().setDown(false);
        velktest::await(store.outbox().replay());
        QCOMPARE(store.outbox().entries().size(), 0);
        QVERIFY(store.online());
        // The refused status change stands between the two orders in the log, so it was sent once
        // and did not stop o2. Its absence from the delivered list below shows that it was
        // dropped.
        QCOMPARE(till.writes(), QStringList({QStringLiteral("POST /api/orders"),
                                             QStringLiteral("POST /api/orders/client:o1/items/status"),
                                             QStringLiteral("POST /api/orders")}));
        QCOMPARE(uuids(till.bodiesTo("POST", QStringLiteral("/api/orders"))), QStringLiteral("o1,o2"));
        QCOMPARE(store.outbox().delivered(), QStringList({QStringLiteral("o1"), QStringLiteral("o2")}));
        QVERIFY(store.outbox().rejected().isEmpty());
    }

    // A store damaged in the middle of its queue: the sales that still read
    // start in the new store under their own clientUuids and reach the
    // service once each; the one on the broken page is counted for the owner
    // and stays in the file moved aside.
    void damagedStoreKeepsWhatStillReads()
    {
        Till till;
        till.service().setDown(true);
        QStringList ids;
        for (int i = 0; i < 30; ++i) {
            // Pads to two digits, so i = 7 gives "o07" and all the ids have the same length.
            ids.append(QStringLiteral("o%1").arg(i, 2, 10, QChar(u'0')));
            Json sale = order(ids.last());
            sale["comment"] = std::string(3000, 'n'); // a page of its own
            QVERIFY(till.store->outbox().enqueueOrder(sale));
        }
        velktest::await(till.store->outbox().replay());
        // The store must be gone before its file is changed from outside. Closing it also has to
        // bring the rows into the main file, where the search below expects them.
        till.store.reset();

        const QString path = till.device.outboxDbPath(kLoc);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        // Bytes 16 and 17 of an SQLite file hold the page size, high byte first: 0x10 0x00 gives
        // 4096. The casts to quint8 keep a byte above 0x7F from turning negative where char is
        // signed.
        const int pageSize = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
        // Finds the sale by its compact JSON text, with no space after the colon, so this relies
        // on the entry being stored as plain text in that form. If it is not found, indexOf gives
        // -1 and the check below stops the test before the file is touched.
        const qsizetype at = bytes.indexOf(QByteArrayLiteral("\"clientUuid\":\"o15\""));
        QVERIFY2(at > 0 && pageSize >= 512, "the store was not written back into its file");
        // Goes back to the start of the page that holds the match: with at = 70000 and pages of
        // 4096 the remainder is 368, so writing starts at 69632. Exactly one page is overwritten,
        // and the file's length and its other pages stay as they were.
        QVERIFY(file.seek(at - at % pageSize));
        file.write(QByteArray(pageSize, char(0xEE)));
        file.close();

        till.restart();
        ids.removeOne(QStringLiteral("o15"));
        // The 29 other sales must come back in their old order, not merely be present.
        QCOMPARE(uuids(till.store->outbox().entries()), ids.join(u','));
        QCOMPARE(till.store->outbox().setAsideCount(), 1);
        QVERIFY(QFileInfo::exists(till.store->outbox().setAsideFile()));
        QVERIFY2(till.store->outbox().setAsideNotice().contains(till.store->outbox().setAsideFile()),
                 qPrintable(till.store->outbox().setAsideNotice()));

        till.service().setDown(false);
        velktest::await(till.store->outbox().replay());
        QVERIFY(till.store->outbox().entries().isEmpty());
        // A second start and run would send again any sale that was not recorded as done. The body
        // list below covers both runs, so a repeated id would show up there.
        till.restart();
        velktest::await(till.store->outbox().replay());
        QCOMPARE(uuids(till.bodiesTo("POST", QStringLiteral("/api/orders"))), ids.join(u','));
        // The count was 1 on the start that found the damage. It is 0 now, so the owner is not
        // told again about the same loss.
        QCOMPARE(till.store->outbox().setAsideCount(), 0);
    }

    // Entries queued while a run waits for an answer go out in the same run;
    // a second call during the run shares it and sends nothing twice.
    void oneRunnerPicksUpLaterEntries()
    {
        Till till;
        OfflineStore &store = *till.store;
        // The first answer comes late; the rest go to the route itself.
        till.service().script(
            "POST", QStringLiteral("/api/orders"),
            {.status = 201, .body = js(Json{{"id", "ord-late"}}), .delayMs = 100, .times = 1});
        store.outbox().enqueueOrder(order(QStringLiteral("a")));
        // No replay() has been called yet: enqueueOrder started the run itself. While the late
        // answer to a is pending, b and c join the queue behind it.
        QVERIFY(store.outbox().flushing());
        store.outbox().enqueueOrder(order(QStringLiteral("b")));
        store.outbox().enqueueOrder(order(QStringLiteral("c")));
        // Joins the run in progress, so awaiting it also waits for b and c. A second runner beside
        // the first would show as a repeated id in the bodies below.
        auto second = store.outbox().replay();
        velktest::await(std::move(second));
        QCOMPARE(store.outbox().entries().size(), 0);
        QCOMPARE(uuids(till.bodiesTo("POST", QStringLiteral("/api/orders"))), QStringLiteral("a,b,c"));
        QCOMPARE(store.outbox().delivered(),
                 QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QVERIFY(!store.outbox().flushing());
    }

    // 501 deliveries keep exactly the last 500 ids, on the device as well.
    void keepsTheLast500Delivered()
    {
        Till till;
        OfflineStore &store = *till.store;
        for (int i = 1; i <= 501; ++i)
            QVERIFY(store.outbox().append(order(QStringLiteral("d%1").arg(i))));
        velktest::await(store.outbox().replay());
        QCOMPARE(store.outbox().entries().size(), 0);
        QCOMPARE(store.outbox().delivered().size(), 500);
        // The oldest id falls out first: of d1 to d501 only d1 is gone, which leaves d2 to d501,
        // exactly 500.
        QCOMPARE(store.outbox().delivered().first(), QStringLiteral("d2"));
        QCOMPARE(store.outbox().delivered().last(), QStringLiteral("d501"));

        till.service().setDown(true);
        till.restart();
        QCOMPARE(till.store->outbox().entries().size(), 0);
        QCOMPARE(till.store->outbox().delivered().size(), 500);
        QCOMPARE(till.store->outbox().delivered().first(), QStringLiteral("d2"));
    }

    // A till killed with three operations queued while the service was
    // down: after both come back, the service sees each once, in order, with
    // the queued ids; the cash body carries none of the store's own keys.
    void queueSurvivesRestart()
    {
        Till till;
        ServiceClient api(kLoc);
        // Opened while the service answers, because the cash operation needs the id of a shift
        // that the service knows.
        const Json shift = velktest::await(ShiftRequests(api).openShift(100000, QStringLiteral("u-cashier")));
        const QString shiftId = QString::fromStdString(shift["id"].get<std::string>());
        // Opening the shift was itself a write. Without clearing the log it would appear in the
        // writes() lists compared below.
        till.service().clearLog();

        till.service().setDown(true);
        OfflineStore &store = *till.store;
        QVERIFY(store.outbox().enqueueOrder(order(QStringLiteral("o-offline"))));
        const Json cash = {{"clientUuid", "cash-1"},
                           {"type", "deposit"},
                           {"amount", 50000},
                           {"note", "размен"},
                           {"userId", "u-cashier"}};
        QVERIFY(store.outbox().enqueueCashOp(shiftId, cash));
        QVERIFY(store.outbox().enqueueItemsStatus(QStringLiteral("client:o-offline"),
                                                  {QStringLiteral("item-1")}, QStringLiteral("in_progress")));
        // The enqueue call makes this id itself, so it is read back from the queue to be compared
        // with what the service receives after the restart.
        const QString statusUuid = uuidOf(store.outbox().entries().last());
        // Every attempt has failed before the till dies.
        velktest::await(store.outbox().replay());
        QCOMPARE(store.outbox().entries().size(), 3);
        QVERIFY(till.writes().isEmpty());

        // Nothing is written after the last enqueue returned.
        till.store.reset();
        // The order matters: the old store is gone before the service comes back, so only the new
        // store, reading from the device, can have sent the entries.
        till.service().setDown(false);
        till.restart();
        velktest::await(till.store->outbox().replay());

        QCOMPARE(till.writes(),
                 QStringList({QStringLiteral("POST /api/orders"),
                              QStringLiteral("POST /api/shifts/") + shiftId + QStringLiteral("/cash"),
                              QStringLiteral("POST /api/orders/client:o-offline/items/status")}));
        QCOMPARE(uuids(till.bodiesTo("POST", QStringLiteral("/api/orders"))), QStringLiteral("o-offline"));
        // Compared as whole JSON text, so any additional key in the sent body, such as one of the
        // store's own that start with an underscore, makes the test fail.
        QCOMPARE(
            js(till.bodiesTo("POST", QStringLiteral("/api/shifts/") + shiftId + QStringLiteral("/cash"))),
            js(QList<Json>{cash}));
        QCOMPARE(uuids(till.bodiesTo("POST", QStringLiteral("/api/orders/client:o-offline/items/status"))),
                 statusUuid);
        QCOMPARE(till.store->outbox().entries().size(), 0);
        QVERIFY(till.store->outbox().rejected().isEmpty());
        // The status change is listed too, as this time the service accepted it; in
        // stopsAndResumesInOrder a refused one leaves no id.
        QCOMPARE(till.store->outbox().delivered(),
                 QStringList({QStringLiteral("o-offline"), QStringLiteral("cash-1"), statusUuid}));
    }

    // A till started again with a sale queued, whose first sync does not
    // reach the service (the service not back yet, or a failed answer on a
    // busy machine), sends the sale once the service answers its live
    // refresh, long before the periodic sync. Before, the sale waited the
    // two minutes for that sync while the till stood on the PIN screen.
    void aStartWhoseSyncFailedReplaysOnceTheServiceAnswers_data()
    {
        QTest::addColumn<bool>("downAtStart"); // else its first menu answer is refused
        QTest::newRow("the service back after the start") << true;
        QTest::newRow("the first menu answer refused") << false;
    }
    void aStartWhoseSyncFailedReplaysOnceTheServiceAnswers()
    {
        QFETCH(bool, downAtStart);
        // The test counts on this till having the service out of reach from the start: the sale
        // must still be queued when the store is destroyed below.
        Till till(true);
        QVERIFY(till.store->outbox().enqueueOrder(order(QStringLiteral("o-killed"))));
        velktest::await(till.store->outbox().replay());
        till.store.reset();

        if (!downAtStart) {
            till.service().setDown(false);
            // Refused, not dropped: the network stack sends a read again
            // on a connection closed without an answer.
            standin::Script refused;
            refused.status = 503;
            refused.times = 1;
            till.service().script("GET", kMenuPath, refused);
        }
        till.store = std::make_unique<OfflineStore>();
        velktest::await(till.store->start(kLoc));
        // The sync goes on after start() has returned. It has to fail and finish before the
        // service is brought back, or it could send the sale itself and the live refresh would not
        // be what is tested.
        QTRY_VERIFY_WITH_TIMEOUT(!till.store->isSyncing(), 30000);
        till.service().setDown(false);
        // Guards the meaning of the test: the clock moves by kQuietMs only, so as long as the sync
        // period is longer, the periodic sync cannot be what sends the sale.
        QVERIFY(OfflineStore::kSyncPeriodMs > LiveRefresh::kQuietMs);
        till.device.clock.advance(LiveRefresh::kQuietMs);
        QTRY_VERIFY_WITH_TIMEOUT(till.store->outbox().entries().isEmpty(), 30000);
        QCOMPARE(uuids(till.bodiesTo("POST", QStringLiteral("/api/orders"))), QStringLiteral("o-killed"));
    }

    // Retry and dismiss name the entry by its clientUuid, so an orders board
    // that shows an older list acts on the right one or on none.
    void retryAndDismissByClientUuid()
    {
        Till till;
        OfflineStore &store = *till.store;
        const Json first = order(QStringLiteral("r1"));
        const Json second = order(QStringLiteral("r2"));
        // Two uses, one for each sale. Later requests get the route's own answer, which lets the
        // retried r2 be delivered.
        till.service().script("POST", QStringLiteral("/api/orders"),
                              {.status = 422, .body = js(refusal("Товар снят с продажи")), .times = 2});
        store.outbox().append(first);
        store.outbox().append(second);
        velktest::await(store.outbox().replay());
        QCOMPARE(uuids(store.outbox().rejected()), QStringLiteral("r1,r2"));

        // The board still shows r1 first; someone else dismissed it meanwhile.
        store.outbox().dismissRejected(QStringLiteral("r1"));
        // The second call finds no r1 and must change nothing. Dismissing by position in the list
        // would have removed r2 here.
        store.outbox().dismissRejected(QStringLiteral("r1"));
        store.outbox().dismissRejected(QStringLiteral("unknown"));
        QCOMPARE(uuids(store.outbox().rejected()), QStringLiteral("r2"));

        // A retried entry goes behind what was queued after it was refused,
        // without its error, and is delivered under its own id.
        till.service().setDown(true);
        store.outbox().enqueueOrder(order(QStringLiteral("later")));
        store.outbox().retryRejected(QStringLiteral("r2"));
        // r2 has already left the rejected list, so the repeated call must not queue it twice. The
        // service is down to keep the queue still while it is looked at.
        store.outbox().retryRejected(QStringLiteral("r2"));
        QCOMPARE(uuids(store.outbox().entries()), QStringLiteral("later,r2"));
        QVERIFY(store.outbox().rejected().isEmpty());
        QVERIFY(!store.outbox().entries().last().contains("_error"));
        QVERIFY(!store.outbox().entries().last().contains("_rejectedAt"));

        till.service().setDown(false);
        velktest::await(store.outbox().replay());
        QCOMPARE(store.outbox().delivered(), QStringList({QStringLiteral("later"), QStringLiteral("r2")}));

        till.service().setDown(true);
        till.restart();
        QVERIFY(till.store->outbox().rejected().isEmpty());
        QCOMPARE(till.store->outbox().entries().size(), 0);
    }

    // An entry rejected after waiting more than thirty minutes keeps its
    // stamp when retried: the next waiting answer rejects it at once.
    void retriedEntryKeepsItsWait()
    {
        Till till;
        OfflineStore &store = *till.store;
        // With no limit on its uses the script has to answer all three requests of the test.
        till.service().script(
            "POST", QStringLiteral("/api/orders"),
            {.status = 409, .body = js(refusal("Смена ещё не синхронизирована", "shift_not_synced"))});
        store.outbox().append(order(QStringLiteral("w")));
        const QDateTime t0 = till.device.clock.now();
        velktest::await(store.outbox().replay());
        // 31 * 60 = 1860 seconds is past the limit of 1800, so the second run rejects the entry.
        till.device.clock.setNow(t0.addSecs(31 * 60));
        velktest::await(store.outbox().replay());
        QCOMPARE(uuids(store.outbox().rejected()), QStringLiteral("w"));

        store.outbox().retryRejected(QStringLiteral("w"));
        // The clock has not moved since the rejection. If retrying had cleared the stamp, the same
        // answer would start a new wait and leave w in the queue instead of rejecting it again.
        velktest::await(store.outbox().replay());
        QCOMPARE(uuids(store.outbox().rejected()), QStringLiteral("w"));
        QCOMPARE(store.outbox().entries().size(), 0);
        // One request that started the wait, one that ended it, and one for the retry. A retried
        // entry does get sent again; its old stamp only decides what a waiting answer means.
        QCOMPARE(till.service().count("POST", QStringLiteral("/api/orders")), 3);
    }

    // A malformed entry without an id of its own can still be dismissed.
    void malformedEntryWithoutIdCanBeDismissed()
    {
        Till till;
        OfflineStore &store = *till.store;
        store.outbox().append(Json{{"_kind", "precheck"}});
        velktest::await(store.outbox().replay());
        QCOMPARE(store.outbox().rejected().size(), 1);
        QCOMPARE(QString::fromStdString(store.outbox().rejected().first().value("_error", std::string())),
                 QStringLiteral("malformed: orderId is missing"));
        // The entry was queued with no id, and dismissing works by id only, so the rejected list
        // has to provide one. The text "?" would mean that uuidOf found none.
        const QString id = uuidOf(store.outbox().rejected().first());
        QVERIFY(id != u"?");
        store.outbox().dismissRejected(id);
        QVERIFY(store.outbox().rejected().isEmpty());
        QVERIFY(till.writes().isEmpty());
    }

    // The store cleared while an answer is on its way: the run stops and
    // the new state's lists are left alone.
    void clearDuringCallLeavesNewListsAlone()
    {
        Till till;
        OfflineStore &store = *till.store;
        till.service().script("POST", QStringLiteral("/api/orders"), {.delayMs = 100});
        store.outbox().append(order(QStringLiteral("c1")));
        auto run = store.outbox().replay();
        // Must take effect at once: flushing() is false on the next line, although the old run has
        // not been awaited and its answer is still to come.
        store.clear();
        QVERIFY(!store.outbox().flushing());
        velktest::await(std::move(run));
        QCOMPARE(store.outbox().entries().size(), 0);
        // When the old run resumes it must not write c1 into the delivered list of the cleared
        // store, nor change the flushing flag checked below.
        QVERIFY(store.outbox().delivered().isEmpty());
        QVERIFY(!store.outbox().flushing());
    }
};

// The moc include that follows has to stay after the class: Q_OBJECT is used in a .cpp here, so
// the generated code needs the full class definition above it.
VELK_TEST(OutboxReplayTest)

#include "outbox_replay_test.moc"
