/*
 * Runs the merge and move actions of m_flows and checks four traces they leave: the questions
 * asked, the toasts, the requests logged and the entries queued. Most slots seed the service's
 * state or script its answers, sign a user in with actAs, set m_script.options as the replies to
 * the choosers, and then await runAction. In the larger tests a setup name from the _data table
 * picks the failure to stage, and the outbox is replayed at the end to show that nothing is
 * applied twice. Device copies have to be made before the service is taken down, and the log is
 * cleared just before the action so that it holds only that action's requests.
 */
#include "table_flows_fixture.h"
#include "test_main.h"

#include "core/service/auth_results.h"
#include "core/service/sign_in_requests.h"

#include <QSet>

// Merging a table into another and moving an item from the tables screen,
// against the stand-in over loopback: what goes to the service directly,
// what waits in the outbox, and what the service holds once it is replayed.
class TableChangeTest : public QObject, public TableFlowsFixture
{
    Q_OBJECT

    // A user who may move and merge orders.
    static RosterUser mover()
    {
        // The waiter's permissions are replaced, not extended, so this one right has to be enough.
        // The id stays that of the waiter, which moveAnItem expects in the request body as
        // u-waiter.
        RosterUser user = waiter();
        user.permissions = {u"order.move_merge"_s};
        return user;
    }

    // More rounds at the table of `base`: copies of it under other ids.
    void addRounds(const std::string &base, const QStringList &ids)
    {
        // A copy rather than a reference, because push_back below grows the very array the order
        // was found in and may move its elements. `base` has to exist: otherwise the model stays
        // null and the added rounds have no table and no lines.
        standin::Json model;
        for (const auto &order : m_service->state()["orders"])
            if (order.value("id", std::string()) == base)
                model = order;
        for (const QString &id : ids) {
            standin::Json round = model;
            // Ids, client keys and line ids must differ from the original, while table, prices and
            // paid state are kept. For ord-10-b the client key becomes client-ord-10-b and the
            // line item-d6 becomes item-d6-ord-10-b.
            round["id"] = id.toStdString();
            round["clientUuid"] = (u"client-"_s + id).toStdString();
            for (auto &line : round["lines"])
                line["id"] = line.value("id", std::string()) + "-" + id.toStdString();
            m_service->state()["orders"].push_back(round);
        }
    }

    // Neither paid nor merged into another.
    bool openRound(const QString &orderId)
    {
        // A missing "paid" counts as unpaid and a missing status as not closed, so only an
        // explicit mark closes a round.
        for (const auto &order : m_service->state()["orders"])
            if (order.value("id", std::string()) == orderId.toStdString())
                return !order.value("paid", false) && order.value("status", std::string()) != "closed";
        // An unknown id also reads as not open, so a false result alone does not show that the
        // round was merged.
        return false;
    }

    // Counts lines, not quantities. An unknown order gives -1, which cannot be mistaken for an
    // order with no lines.
    qsizetype linesOf(const std::string &orderId)
    {
        for (const auto &order : m_service->state()["orders"])
            if (order.value("id", std::string()) == orderId)
                return qsizetype(order["lines"].size());
        return -1;
    }

    // Table 10's samsa stands on table 2, once, and no longer on table 10.
    bool movedToTwo()
    {
        // Both are counts rather than flags: a line put on table 2 twice gives onTwo == 2 and
        // fails, as does one that was copied and left on table 10.
        int onTwo = 0;
        int onTen = 0;
        for (const auto &order : m_service->state()["orders"]) {
            for (const auto &line : order.value("lines", standin::Json::array())) {
                if (line.value("id", std::string()) != "item-d6")
                    continue;
                // Each comparison adds 0 or 1. Orders at other tables add nothing to either count,
                // so an item that landed on a third table gives 0 and 0 and fails too.
                onTwo += order.value("tableId", std::string()) == "t-2";
                onTen += order.value("tableId", std::string()) == "t-10";
            }
        }
        return onTwo == 1 && onTen == 0;
    }

    // The requests to `path` whose body names `value` under `key`, in order.
    QList<standin::Request> requestsFor(const QString &path, const char *key, const QString &value) const
    {
        // A body without the key yields null, which never equals a string, so such requests are
        // left out instead of matching by accident.
        QList<standin::Request> out;
        for (const standin::Request &request : m_service->logFor("POST", path))
            if (request.json().value(key, Json()) == Json(value.toStdString()))
                out.append(request);
        return out;
    }

    // The outbox sent with the service answering as itself again.
    void replayQueued()
    {
        // The order matters: a flush already under way first ends against the scripted failures,
        // then the scripts go and the service comes back, and only then is the replay awaited.
        // Empty entries show that nothing waits any more; callers look at rejected() to see that
        // nothing was turned down.
        OfflineStore &store = OfflineStore::instance();
        QTRY_VERIFY(!store.outbox().flushing());
        m_service->clearScripts();
        m_service->setDown(false);
        velktest::await(store.outbox().replay());
        QVERIFY(store.outbox().entries().isEmpty());
    }

private Q_SLOTS:
    // Qt Test calls init and cleanup around every data row, not just around every slot, so no row
    // sees the orders, scripts or outbox entries of the one before.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void changeRights_data()
    {
        // Two actions times three permissions make six rows. Either of the two order rights is
        // enough by itself, for both actions; the right to take payment is not.
        QTest::addColumn<bool>("merge"); // else move
        QTest::addColumn<QString>("permission");
        QTest::addColumn<bool>("allowed");
        for (bool merge : {true, false}) {
            const char *name = merge ? "merge" : "move";
            QTest::addRow("%s, no right", name) << merge << u"order.pay"_s << false;
            QTest::addRow("%s, move and merge", name) << merge << u"order.move_merge"_s << true;
            QTest::addRow("%s, edit after pre-check", name)
                << merge << u"order.edit_after_precheck"_s << true;
        }
    }
    void changeRights()
    {
        QFETCH(bool, merge);
        QFETCH(QString, permission);
        QFETCH(bool, allowed);
        const TableAction action = merge ? TableAction::mergeTable : TableAction::moveItem;
        RosterUser user = waiter();
        // The row's permission is the only one left, so nothing else the waiter may do can let the
        // action through.
        user.permissions = {permission};
        actAs(user);
        velktest::await(m_flows->runAction(action, table(u"t-10"_s)));
        if (allowed) {
            // No option is scripted, so the flow gets no further than its first question. That
            // question is proof enough that the right was accepted.
            QCOMPARE(m_script.asked.size(), 1); // on to the first chooser
            QVERIFY(m_script.toasts.isEmpty());
        } else {
            QVERIFY(m_script.asked.isEmpty());
            QCOMPARE(m_script.toasts,
                     QStringList{u"! У вашей роли нет прав на перенос или объединение заказов"_s});
            // The refusal has to come before the table's tab is asked for, not after it.
            QCOMPARE(tabGets(u"t-10"_s), 0);
        }
    }

    // The demo's owner, as the service signs them in, may move and merge:
    // the demo can show both.
    void demoOwnerMovesAndMerges()
    {
        // The permissions come from the service's own answer to the PIN, not from a user built
        // here, so the test fails if the demo owner loses the right there.
        const VerifyPinResult signedIn =
            velktest::await(SignInRequests(ServiceClient(kLocation)).verifyPinOnly(u"1111"_s));
        // Both are checked before the dereference below: an answer may be ok only in part, and the
        // test must stop here rather than read a missing user.
        QVERIFY(signedIn.ok && signedIn.user);
        actAs(*signedIn.user);
        for (const TableAction action : {TableAction::mergeTable, TableAction::moveItem}) {
            // Questions add up over the two rounds of the loop, so they are cleared to keep the
            // expected count at 1. Toasts are not cleared, as none may appear in either round.
            m_script.asked.clear();
            velktest::await(m_flows->runAction(action, table(u"t-10"_s)));
            QCOMPARE(m_script.asked.size(), 1); // on to the first chooser
            QVERIFY(m_script.toasts.isEmpty());
        }
    }

    // Table 10 holds three rounds (ord-demo-2, ord-10-b, ord-10-c) and is
    // merged into table 1, whose last order takes them.
    void mergeThreeRounds_data()
    {
        // mergedDirectly counts the rounds the service has closed before any replay, inOutbox the
        // entries queued. They need not add up to three: a refusal leaves rounds that are in
        // neither count, and a lost answer puts one round in both.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<int>("mergedDirectly");
        QTest::addColumn<int>("inOutbox");
        const QString merged = u"Стол «10» объединён со столом «1»"_s;
        const QString offline = u"Без связи: 10 объединён с 1. Сервер узнает, как появится связь"_s;
        QTest::newRow("all taken") << u""_s << QStringList{merged} << 3 << 0;
        // Once one request gets no answer, the flow stops sending and queues that round together
        // with those after it: one merged, two waiting.
        QTest::newRow("the second gets no answer") << u"lost"_s << QStringList{offline} << 1 << 2;
        // The second round counts on both sides here: the service closed it, but the device never
        // heard so and queued it as well. That gives 2 and 2 for three rounds, and the replay must
        // not add its lines again.
        QTest::newRow("the second taken, its answer lost") << u"applied"_s << QStringList{offline} << 2 << 2;
        QTest::newRow("the second refused") << u"refused"_s << QStringList{u"! Заказ уже закрыт"_s} << 1 << 0;
        // With offline operations off, the same lost answer ends in an error toast and nothing is
        // queued. The first round stays merged.
        QTest::newRow("no answer, offline operations off")
            << u"lost online only"_s
            << QStringList{u"! Нет связи с сервером. Проверьте интернет и попробуйте ещё раз"_s} << 1 << 0;
        QTest::newRow("the device's copies") << u"device copy"_s << QStringList{offline} << 0 << 3;
        // Nothing is left to merge by the time the table has been chosen, so the flow ends without
        // a toast, a request or an entry.
        QTest::newRow("paid meanwhile") << u"paid"_s << QStringList() << 0 << 0;
    }
    void mergeThreeRounds()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, toasts);
        QFETCH(int, mergedDirectly);
        QFETCH(int, inOutbox);
        // In the order in which the service lists them: the demo order first, then the two copies
        // appended to it. The index checks below rely on this order.
        const QStringList sources{u"ord-demo-2"_s, u"ord-10-b"_s, u"ord-10-c"_s};
        addRounds("ord-demo-2", {u"ord-10-b"_s, u"ord-10-c"_s});
        const QString path = u"/api/orders/ord-demo-1/merge"_s;
        if (setup == u"lost online only")
            setCapability("offlineOps", false);
        // The prefix covers both "lost" and "lost online only". With "applied" the service carries
        // out the merge and only then drops the answer, so the round is closed there although the
        // device sees the same silence.
        if (setup.startsWith(u"lost"_s) || setup == u"applied"_s) {
            m_service->script("POST", path, {.times = 1, .applyFirst = true}); // the first passes
            m_service->script("POST", path, {.drop = true, .applyFirst = setup == u"applied"});
        }
        if (setup == u"refused") {
            // The first merge goes through and the next gets a 409. A refusal is an answer, so the
            // round is not queued, and ord-10-b and ord-10-c both stay open.
            m_service->script("POST", path, {.times = 1, .applyFirst = true});
            m_service->script("POST", path, {.status = 409, .body = R"({"message":"Заказ уже закрыт"})"});
        }
        if (setup == u"device copy") {
            // Both tables of the merge are copied while the service still answers; after setDown
            // the flow has only these copies to work from.
            keepDeviceCopy(u"t-1"_s);
            keepDeviceCopy(u"t-10"_s);
            m_service->setDown(true);
        }
        // Only the service's state changes. The device's table feed is not refreshed, so the
        // chooser still offers table 10 as busy.
        if (setup == u"paid")
            for (auto &order : m_service->state()["orders"])
                if (order.value("tableId", std::string()) == "t-10")
                    order["paid"] = true;
        actAs(mover());
        m_service->clearLog();
        // Index 0 picks the first table offered, which is 10 in the list "10, 11" checked below.
        m_script.options = {0};
        velktest::await(m_flows->runAction(TableAction::mergeTable, table(u"t-1"_s)));

        QCOMPARE(m_script.asked, QStringList{u"С каким столом объединить «1»? | 10, 11"_s});
        QCOMPARE(m_script.toasts, toasts);
        const QList<Json> entries = queued("merge");
        QCOMPARE(entries.size(), inOutbox);
        // With mergedDirectly 2, indexes 0 and 1 must be closed and index 2 still open. The paid
        // row is left out because openRound is false for paid orders, while its mergedDirectly of
        // 0 would expect all three to be open.
        if (setup != u"paid")
            for (int i = 0; i < sources.size(); ++i)
                QVERIFY2(openRound(sources[i]) == (i >= mergedDirectly), qPrintable(sources[i]));
        // The rest follow in order, each under the key its direct request had.
        const QStringList rest = sources.mid(sources.size() - inOutbox);
        // The queued rounds are the tail of the sources: with two in the outbox, mid(1) leaves
        // ord-10-b and ord-10-c. With none the tail is empty and the loop does not run.
        for (int i = 0; i < inOutbox; ++i) {
            QCOMPARE(js(entries[i].value("sourceRef", Json())), js(Json(rest[i].toStdString())));
            QCOMPARE(js(entries[i].value("orderRef", Json())), js(Json("ord-demo-1")));
            QCOMPARE(js(entries[i].value("fromTableId", Json())), js(Json("t-10")));
            // Each round is a copy of the demo order and so has its three lines, which the entry
            // carries along with the table they came from.
            QCOMPARE(int(entries[i]["items"].size()), 3);
            QCOMPARE(js(entries[i]["items"][0].value("productId", Json())), js(Json("p-lagman")));
            const QList<standin::Request> direct = requestsFor(path, "sourceOrderId", rest[i]);
            // Only the first queued round had been sent directly before the flow gave up; those
            // after it went straight to the outbox. With the device's copies no direct request was
            // made at all.
            if (setup != u"device copy" && i == 0)
                QCOMPARE(js(direct.value(0).json().value("clientUuid", Json())),
                         js(entries[i]["clientUuid"]));
        }
        // Every direct merge has a key of its own: one shared would make the
        // service take the second source for a replay of the first.
        QSet<QString> keys;
        // Counts the sources that were sent at least once. Only the first request of each is read,
        // since a later one may be the outbox repeating it under the same key.
        int direct = 0;
        for (const QString &source : sources) {
            const QList<standin::Request> sent = requestsFor(path, "sourceOrderId", source);
            if (sent.isEmpty())
                continue;
            ++direct;
            const Json key = sent[0].json().value("clientUuid", Json());
            QVERIFY(key.is_string());
            keys.insert(json::toQString(key.get<std::string>()));
        }
        // A key shared by two sources would make the set smaller than the count. With no direct
        // requests both are 0.
        QCOMPARE(keys.size(), direct);
        if (!inOutbox)
            return;
        // Replayed: every round is on table 1 once, nothing refused.
        replayQueued();
        for (const QString &source : sources)
            QVERIFY2(!openRound(source), qPrintable(source));
        // Table 1's order has 4 lines of its own and takes three rounds of 3 lines, which makes
        // 13. If the round whose answer was lost were added again on replay, there would be 16.
        QCOMPARE(linesOf("ord-demo-1"), 4 + 3 * 3);
        QVERIFY(OfflineStore::instance().outbox().rejected().isEmpty());
    }

    void mergeWithoutOtherBusyTables()
    {
        // Every order away from table 1 is paid, which leaves table 1 as the only busy one.
        auto &orders = m_service->state()["orders"];
        for (auto &order : orders)
            if (order.value("tableId", std::string()) != "t-1")
                order["paid"] = true;
        // The chooser's tables come from the device's feed, so the change has to be fetched first.
        // Without this, table 10 would still be offered, as in the "paid" row above.
        velktest::await(OfflineStore::instance().feed().refreshTables());
        actAs(mover());
        velktest::await(m_flows->runAction(TableAction::mergeTable, table(u"t-1"_s)));
        QVERIFY(m_script.asked.isEmpty());
        QCOMPARE(m_script.toasts, QStringList{u"Нет других занятых столов"_s});
    }

    // Table 10's samsa (item-d6) to the free table 2.
    void moveAnItem_data()
    {
        // `requests` is the least number of direct requests to expect. inOutbox and moved are
        // independent: when only the answer is lost, the item has moved at the service and an
        // entry waits all the same.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("inOutbox");
        QTest::addColumn<bool>("moved"); // at the service, before any replay
        const QString offline = u"Без связи: Самса перенесено на 2. Сервер узнает, как появится связь"_s;
        QTest::newRow("taken") << u""_s << QStringList{u"«Самса» перенесена на стол «2»"_s} << 1 << false
                               << true;
        QTest::newRow("no answer") << u"lost"_s << QStringList{offline} << 1 << true << false;
        QTest::newRow("taken, its answer lost") << u"applied"_s << QStringList{offline} << 1 << true << true;
        QTest::newRow("refused") << u"refused"_s << QStringList{u"! Заказ уже закрыт"_s} << 1 << false
                                 << false;
        QTest::newRow("no answer, offline operations off")
            << u"lost online only"_s
            << QStringList{u"! Нет связи с сервером. Проверьте интернет и попробуйте ещё раз"_s} << 1 << false
            << false;
        QTest::newRow("the device's copy") << u"device copy"_s << QStringList{offline} << 0 << true << false;
    }
    void moveAnItem()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, toasts);
        QFETCH(int, requests);
        QFETCH(bool, inOutbox);
        QFETCH(bool, moved);
        // The path names the order and the line, so a request logged under it also shows that the
        // chosen entry led to the right item.
        const QString path = u"/api/orders/ord-demo-2/items/item-d6/move"_s;
        if (setup == u"lost online only")
            setCapability("offlineOps", false);
        if (setup.startsWith(u"lost"_s) || setup == u"applied")
            m_service->script("POST", path, {.drop = true, .applyFirst = setup == u"applied"});
        if (setup == u"refused")
            m_service->script("POST", path, {.status = 409, .body = R"({"message":"Заказ уже закрыт"})"});
        if (setup == u"device copy") {
            // Only the source table is copied. The target chooser must still list the other tables
            // while the service is down.
            keepDeviceCopy(u"t-10"_s);
            m_service->setDown(true);
        }
        actAs(mover());
        m_service->clearLog();
        // The second entry in both choosers: Самса among the items, then table 2 in "1, 2, 3, 4,
        // 11, 12".
        m_script.options = {1, 1};
        velktest::await(m_flows->runAction(TableAction::moveItem, table(u"t-10"_s)));

        QCOMPARE(m_script.asked.value(0),
                 u"Какую позицию перенести? | 1 x Лагман, 2 x Самса, 1 x Вода 0,5 л"_s);
        // Table 10 is missing from the list because an item cannot move to the table it is on.
        // Only the start is compared, so further tables may follow.
        QVERIFY(m_script.asked.value(1).startsWith(u"На какой стол перенести? | 1, 2, 3, 4, 11, 12"_s));
        QCOMPARE(m_script.toasts, toasts);
        const QList<standin::Request> sent = m_service->logFor("POST", path);
        QVERIFY(sent.size() >= requests); // a queued move may already be replaying
        const QList<Json> entries = queued("move_item");
        QCOMPARE(entries.size(), inOutbox ? 1 : 0);
        // Checked before the replay: the item is on table 2 already if the service took the
        // request, whether or not its answer arrived.
        QCOMPARE(movedToTwo(), moved);
        if (requests) {
            const Json body = sent[0].json();
            QCOMPARE(js(body.value("targetTableId", Json())), js(Json("t-2")));
            QCOMPARE(js(body.value("userId", Json())), js(Json("u-waiter")));
            QVERIFY(body.value("clientUuid", Json()).is_string());
            // Direct request and entry share one key, by which the service can tell that the
            // replay is the same move. The row with the lost answer depends on it, since there the
            // item stands on table 2 already.
            if (inOutbox)
                QCOMPARE(js(entries[0]["clientUuid"]), js(body["clientUuid"]));
        }
        if (!inOutbox)
            return;
        QCOMPARE(js(entries[0].value("toTableName", Json())), js(Json("2")));
        QCOMPARE(js(entries[0]["item"].value("productId", Json())), js(Json("p-samsa")));
        // Replayed: moved once, nothing refused.
        replayQueued();
        QVERIFY(movedToTwo());
        QVERIFY(OfflineStore::instance().outbox().rejected().isEmpty());
    }

    // What the item chooser offers, and what cannot be moved yet.
    void moveChooser_data()
    {
        // An empty `labels` means the item chooser must not open at all. `toasts` tells whether
        // the flow ends early or goes on to the target.
        QTest::addColumn<QByteArray>("tab");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QStringList>("toasts");
        // An unfinished piece of JSON: each row that uses it adds the items and closes the order,
        // the list and the tab.
        const QByteArray order = R"({"orders": [{"id": "o-1", "clientUuid": "c-1", "total": 100, "items": )";
        QTest::newRow("quantities")
            << order + R"([{"id": "i-1", "name": "Самса", "quantity": 2.0, "unitPrice": 1},
            {"id": "i-2", "name": "Сыр", "quantity": 0.5, "unitPrice": 1}]}], "total": 100})"
            << u"2 x Самса, 0.5 x Сыр"_s << QStringList();
        // The order has an id but the item has none, so no move request could name it. The missing
        // quantity shows as 1.
        QTest::newRow("not at the service yet")
            << order + R"([{"name": "Чай", "unitPrice": 1}]}], "total": 100})" << u"1 x Чай"_s
            << QStringList{u"! Эта позиция ещё не дошла до сервера: перенести "
                           u"её можно, когда появится связь"_s};
        // The other way round: the item has an id, its order only a client key. Both ids are
        // needed, so the toast is the same.
        QTest::newRow("its order not at the service yet")
            << QByteArray(R"({"orders": [{"clientUuid": "c-1", "total": 100, "items": [
                   {"id": "i-1", "name": "Чай", "unitPrice": 1}]}], "total": 100})")
            << u"1 x Чай"_s
            << QStringList{
                   u"! Эта позиция ещё не дошла до сервера: перенести её можно, когда появится связь"_s};
        QTest::newRow("no items") << order + R"([]}], "total": 0})" << QString()
                                  << QStringList{u"На этом столе пока нет позиций"_s};
    }
    void moveChooser()
    {
        QFETCH(QByteArray, tab);
        QFETCH(QString, labels);
        QFETCH(QStringList, toasts);
        m_service->script("GET", u"/api/tables/t-10/tab"_s, {.body = tab});
        actAs(mover());
        // The first chooser gets item 0 and the second is left without a choice, so no move is
        // ever sent.
        m_script.options = {0, std::nullopt}; // the target chooser left
        velktest::await(m_flows->runAction(TableAction::moveItem, table(u"t-10"_s)));
        // value(0) is an empty string when nothing was asked, which is what the row without items
        // expects. A movable item leads to two questions, one that has not reached the service to
        // a single question and a toast.
        QCOMPARE(m_script.asked.value(0),
                 labels.isEmpty() ? QString() : u"Какую позицию перенести? | "_s + labels);
        QCOMPARE(m_script.toasts, toasts);
        // The target is asked for only when the item can be moved.
        QCOMPARE(m_script.asked.size(), labels.isEmpty() ? 0 : toasts.isEmpty() ? 2 : 1);
    }

    void moveFromTheOnlyTable()
    {
        auto &tables = m_service->state()["tables"];
        // Keeps table 10 and the tables of other locations and removes the rest. erase returns the
        // iterator after the removed element, so the loop header must not advance it as well.
        for (auto it = tables.begin(); it != tables.end();)
            it = it->value("id", std::string()) == "t-10" ||
                         it->value("locationId", std::string()) != "loc-center"
                     ? std::next(it)
                     : tables.erase(it);
        // The device has to take in the shortened list of tables; until then it would still offer
        // the removed ones.
        velktest::await(OfflineStore::instance().syncNow());
        actAs(mover());
        m_script.options = {0};
        velktest::await(m_flows->runAction(TableAction::moveItem, table(u"t-10"_s)));
        // The lack of targets shows only after an item was picked, hence one question and then the
        // toast.
        QCOMPARE(m_script.toasts, QStringList{u"! Нет других столов"_s});
        QCOMPARE(m_script.asked.size(), 1);
    }

    // The chooser's chip: the quantity without needless decimals and the
    // name in the receipt's language, else Russian, else the first.
    void moveLabel_data()
    {
        // The name is either a plain string, used in every language, or a map from language to
        // name.
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("whole") << QByteArray(R"({"name": "Плов", "quantity": 2.0, "unitPrice": 1})")
                               << u"ru"_s << u"2 x Плов"_s;
        QTest::newRow("half") << QByteArray(R"({"name": "Плов", "quantity": 0.5, "unitPrice": 1})") << u"ru"_s
                              << u"0.5 x Плов"_s;
        QTest::newRow("weighed") << QByteArray(R"({"name": "Сыр", "quantity": 1.25, "unitPrice": 1})")
                                 << u"ru"_s << u"1.25 x Сыр"_s;
        QTest::newRow("no quantity") << QByteArray(R"({"name": "Чай", "unitPrice": 1})") << u"ru"_s
                                     << u"1 x Чай"_s;
        QTest::newRow("receipt language")
            << QByteArray(R"({"name": {"ru": "Плов", "uz": "Osh"}, "unitPrice": 1})") << u"uz"_s
            << u"1 x Osh"_s;
        QTest::newRow("Russian when the language is missing")
            << QByteArray(R"({"name": {"en": "Plov", "ru": "Плов"}, "unitPrice": 1})") << u"uz"_s
            << u"1 x Плов"_s;
        // Russian is asked for and missing, and there is no other language to fall back on, so the
        // first entry wins: "en" comes before "uz".
        QTest::newRow("the first without Russian")
            << QByteArray(R"({"name": {"en": "Plov", "uz": "Osh"}, "unitPrice": 1})") << u"ru"_s
            << u"1 x Plov"_s;
        // A map without entries gives a question mark, so the chip never shows a bare quantity.
        QTest::newRow("an empty map")
            << QByteArray(R"({"name": {}, "unitPrice": 1})") << u"ru"_s << u"1 x ?"_s;
    }
    void moveLabel()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, language);
        QFETCH(QString, label);
        // moveLabel is static and takes the language as an argument, so the rows need no service
        // answer and no signed-in user.
        QCOMPARE(TableFlows::moveLabel(TableTab::Item::fromJson(json::parse(item)), language), label);
    }
};

VELK_TEST(TableChangeTest)
#include "table_change_test.moc"

using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;
