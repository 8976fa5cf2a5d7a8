#include "board_test_ground.h"
#include "test_main.h"

#include "core/service/service_client.h"
#include "kitchen/display/kds_desk.h"
#include "kitchen/display/kds_rules.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/live_refresh.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"

#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::kitchen;
using namespace Qt::StringLiterals;

namespace {

// An order as the till stores it at the service: its dishes are its lines.
Json tillOrder(const std::string &id, bool paid, Json lines)
{
    // The tests read several of these fixed values back: number 57 appears in the cancel dialog's
    // title, tableId goes into the queued cancellation, and the total 1234.5 arrives there as
    // 1235. Changing one here means changing those expectations too.
    return {{"id", id},
            {"locationId", "loc-center"},
            {"number", 57},
            {"status", "new"},
            {"paid", paid},
            {"total", 1234.5},
            {"tableId", "t-2"},
            {"cashierId", "u-cashier"},
            {"createdAt", "2026-03-02T08:50:00.000Z"},
            {"lines", std::move(lines)}};
}

// The line names its dish by productId alone, so the Плов that the removal dialog shows for p-plov
// has to be looked up outside the order.
Json line(const std::string &id, const std::string &productId, const std::string &status = "new")
{
    return {{"id", id}, {"productId", productId}, {"quantity", 1}, {"unitPrice", 100}, {"status", status}};
}

QStringList texts(const Json &list)
{
    QStringList out;
    for (const Json &value : list)
        out.append(json::toText(value));
    return out;
}

} // namespace

// The kitchen display's moves against the stand-in over loopback: dish
// states through the outbox and their undo, cancelling an order and
// removing a dish, with the reason dialog answered by the test.
class KdsDeskTest : public QObject
{
    Q_OBJECT

    BoardTestGround m_ground;
    // Built by open() once the store has read the orders, so it is null until then; cleanup()
    // destroys it before the ground it works on goes down.
    std::unique_ptr<KdsDesk> m_desk;
    QStringList m_said; // "ask <title> | <subtitle> | <confirm>", "! <error>", "toast <info>"
    // What the reason dialog answers: a text confirms with that reason, nullopt stands for leaving
    // the dialog without choosing one.
    std::optional<QString> m_reason;

    OfflineStore &store() { return OfflineStore::instance(); }

    KdsSeam seam()
    {
        return {
            .pickReason = [this](QString title, QString subtitle,
                                 QString confirm) -> QCoro::Task<std::optional<QString>> {
                m_said.append(u"ask "_s + title + u" | "_s + subtitle + u" | "_s + confirm);
                const std::optional<QString> reason = m_reason;
                co_return reason;
            },
            .toast = [this](QString text,
                            bool error) { m_said.append((error ? u"! "_s : u"toast "_s) + text); },
        };
    }

    // The stand-in holds the orders; the store has read them.
    void open(const QList<Json> &orders, bool offlineOps = true)
    {
        // Seeding comes before start() because the store learns of orders and capabilities by
        // reading them from the service; an order pushed after the reads below would not be among
        // them.
        for (const Json &order : orders)
            m_ground.service->state()["orders"].push_back(order);
        m_ground.service->state()["locations"][0]["capabilities"]["offlineOps"] = offlineOps;
        velktest::await(store().start(BoardTestGround::location()));
        velktest::await(store().sync());
        velktest::await(store().feed().refreshOrders());
        m_desk = std::make_unique<KdsDesk>(store(), ServiceClient(BoardTestGround::location()), seam());
        // Traffic and toasts from the setup are dropped last, so that m_said.value(0) and the
        // request counts in the tests begin with the test's own actions.
        m_said.clear();
        m_ground.service->clearLog();
    }

    // The shown order with this id, or null.
    Json shown(const QString &id)
    {
        for (const Json &order : m_desk->orders())
            if (KdsRules::text(order, "id") == id)
                return order;
        return Json();
    }

    // Lists the order's dishes as id=state, in the order the board holds them. The board keeps
    // them under "items", while the till's order calls them "lines". Ask only for an order that is
    // shown: otherwise shown() returns null, which has no items to read.
    QStringList states(const QString &orderId)
    {
        QStringList out;
        for (const Json &item : shown(orderId).value("items", Json::array()))
            out.append(KdsRules::text(item, "id") + u'=' + KdsRules::prepStatus(item));
        return out;
    }

    // What the outbox holds: "<kind> <order> <ids> <status>" per entry, what
    // an entry has of them.
    QStringList queued()
    {
        QStringList out;
        for (const Json &entry : store().outbox().entries()) {
            QStringList parts;
            // The keys differ by kind of entry, so a missing one is skipped instead of leaving a
            // gap: a state change reads "items_status o-1 i-1,i-2 ready", while a cancellation,
            // with no dishes, is just "cancel_order o-1".
            for (const char *key : {"_kind", "orderId", "orderRef", "itemIds", "status"}) {
                if (!entry.contains(key))
                    continue;
                parts.append(entry[key].is_array() ? texts(entry[key]).join(u',') : json::toText(entry[key]));
            }
            out.append(parts.join(u' '));
        }
        return out;
    }

    // Replays until the outbox is empty: a replay begun while the service
    // was down may still be ending.
    void deliverAll()
    {
        // Three rounds are the limit, so an outbox that does not drain shows up in the caller's
        // checks instead of looping forever.
        for (int i = 0; i < 3 && !store().outbox().entries().empty(); ++i)
            velktest::await(store().outbox().flush());
    }

private slots:
    void init()
    {
        QVERIFY(m_ground.up());
        m_said.clear();
        m_reason = u"Ошибка кассира"_s;
    }

    void cleanup()
    {
        m_desk.reset();
        m_ground.down();
    }

    // Three taps go round to "new"; three undos put back each earlier
    // state in turn, each its own entry. Made while the service is down,
    // they show at once and reach it once it is back, each request with its
    // entry's clientUuid, and only once.
    void tapsAndUndosReplayInOrder()
    {
        open({tillOrder("o-1", false, Json::array({line("i-1", "p-plov"), line("i-2", "p-lagman")}))});
        m_ground.service->setDown(true);
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            // The order is fetched anew for each tap, so that the tap starts from the state the
            // last one left: new, in_progress, ready, then new again.
            m_desk->tapItem(shown(u"o-1"_s), u"i-1"_s);
            seen.append(states(u"o-1"_s).first());
        }
        for (int i = 0; i < 3; ++i) {
            m_desk->undo();
            seen.append(states(u"o-1"_s).first());
        }
        QCOMPARE(seen, (QStringList{u"i-1=in_progress"_s, u"i-1=ready"_s, u"i-1=new"_s, u"i-1=ready"_s,
                                    u"i-1=in_progress"_s, u"i-1=new"_s}));
        const QStringList statuses{u"in_progress"_s, u"ready"_s,       u"new"_s,
                                   u"ready"_s,       u"in_progress"_s, u"new"_s};
        QStringList expected;
        for (const QString &status : statuses)
            expected.append(u"items_status o-1 i-1 "_s + status);
        // Opposite changes must not be folded together: the dish ends where it began, yet six
        // entries wait, in the order they were made.
        QCOMPARE(queued(), expected);
        // Taken before delivery, because delivered entries leave the outbox; the ids are then
        // matched one by one with the clientUuid of the requests.
        const QStringList ids = store().outbox().queuedIds();
        QCOMPARE(ids.size(), 6);
        QVERIFY(m_said.isEmpty());

        m_ground.service->setDown(false);
        deliverAll();
        // The second pass should find nothing left to send; a change delivered twice would push
        // the count above six.
        deliverAll();
        const QList<standin::Request> sent =
            m_ground.service->logFor("POST", u"/api/orders/o-1/items/status"_s);
        QCOMPARE(sent.size(), 6);
        for (int i = 0; i < sent.size(); ++i) {
            const Json body = sent[i].json();
            QCOMPARE(json::toText(body.value("clientUuid", Json())), ids[i]);
            QCOMPARE(json::toText(body.value("status", Json())), statuses[i]);
            QVERIFY(!body.contains("userId"));
        }
        QVERIFY(store().outbox().entries().empty());
        velktest::await(store().feed().refreshOrders());
        QCOMPARE(states(u"o-1"_s), (QStringList{u"i-1=new"_s, u"i-2=new"_s}));
    }

    // A header tap readies what is left to cook in one entry; its undo puts
    // each dish back to its own earlier state. The service's order follows
    // its dishes.
    void headerTapAndItsUndo()
    {
        // The four dishes show what a header tap picks: i-1 and i-2 are moved, i-3 is ready
        // already, and i-4 stays new and out of the entry.
        open({tillOrder("o-1", false,
                        Json::array({line("i-1", "p-plov"), line("i-2", "p-lagman", "in_progress"),
                                     line("i-3", "p-samsa", "ready"), line("i-4", "p-cheese")}))});
        m_desk->tapHeader(shown(u"o-1"_s));
        QCOMPARE(queued(), QStringList{u"items_status o-1 i-1,i-2 ready"_s});
        QCOMPARE(m_desk->undoStack().size(), 1);
        deliverAll();
        const Json *atService = nullptr;
        for (const Json &order : m_ground.service->state()["orders"])
            if (order.value("id", std::string()) == "o-1")
                atService = &order;
        QVERIFY(atService);
        QCOMPARE(atService->value("status", std::string()), "ready");

        m_desk->undo();
        // One undo step makes two entries here, since an entry carries a single status and the two
        // dishes go back to different ones.
        QCOMPARE(queued(),
                 (QStringList{u"items_status o-1 i-1 new"_s, u"items_status o-1 i-2 in_progress"_s}));
        QCOMPARE(states(u"o-1"_s),
                 (QStringList{u"i-1=new"_s, u"i-2=in_progress"_s, u"i-3=ready"_s, u"i-4=new"_s}));
        deliverAll();
        QCOMPARE(atService->value("status", std::string()), "in_progress");
    }

    // Thirty changes are kept; then "Нечего возвращать".
    void undoKeepsThirty()
    {
        open({tillOrder("o-1", false, Json::array({line("i-1", "p-plov")}))});
        m_ground.service->setDown(true);
        // One tap more than is kept, so the first change, new to in_progress, drops off the stack.
        // A round takes three taps, and 31 = 10 * 3 + 1 leaves the dish at in_progress.
        for (int i = 0; i < 31; ++i)
            m_desk->tapItem(shown(u"o-1"_s), u"i-1"_s);
        QCOMPARE(m_desk->undoStack().size(), KdsDesk::kUndoKept);
        // The oldest kept change is the second: it found the dish cooking.
        QCOMPARE(m_desk->undoStack().first().before.first().second, u"in_progress"_s);
        for (int i = 0; i < 30; ++i)
            m_desk->undo();
        QVERIFY(m_said.isEmpty());
        // Thirty undos lead back to the state before the second tap, in_progress and not new,
        // because the first tap can no longer be undone.
        QCOMPARE(states(u"o-1"_s), QStringList{u"i-1=in_progress"_s});
        m_desk->undo();
        QCOMPARE(m_said, QStringList{u"toast Нечего возвращать"_s});
        // 31 taps and 30 undos make 61 entries; the undo that found nothing added none.
        QCOMPARE(store().outbox().entries().size(), 61);
    }

    // A change the outbox could not store is not there to undo.
    void unstoredChangeLeavesNoUndo()
    {
        // open() is not called, so the store has not been started and cannot store; the desk is
        // therefore built here by hand.
        KdsDesk desk(store(), ServiceClient(BoardTestGround::location()), seam());
        QVERIFY(!store().outbox().canStore());
        // The pair holds a dish and the state it had, which is what an undo would restore.
        // advance() reports the failure by returning false, and it must leave neither an undo step
        // nor a dish marked as in flight.
        QVERIFY(!desk.advance(u"o-1"_s, {{u"i-1"_s, u"new"_s}}, u"in_progress"_s));
        QVERIFY(desk.undoStack().isEmpty());
        QVERIFY(!desk.inFlight(u"i-1"_s));
    }

    void cancelOrder_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("offlineOps");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("shownAfter");
        QTest::addColumn<QStringList>("entries");
        const QString noConnection = u"! Нет связи с сервером. Проверьте интернет и попробуйте ещё раз"_s;
        QTest::newRow("taken") << false << false << true << true << QStringList() << false << QStringList();
        QTest::newRow("dialog left") << false << false << true << false << QStringList() << true
                                     << QStringList();
        QTest::newRow("refused: back at once")
            << true << false << true << true << QStringList{u"! Оплаченный заказ отменяется возвратом"_s}
            << true << QStringList();
        QTest::newRow("down without offline operations: back at once")
            << false << true << false << true << QStringList{noConnection} << true << QStringList();
        // The toast is styled as an error although the cancellation stands: the order stays away
        // and one entry waits for the service.
        QTest::newRow("down with offline operations: queued")
            << false << true << true << true
            << QStringList{u"! Без связи: заказ отменён. Сервер узнает, как появится связь"_s} << false
            << QStringList{u"cancel_order o-1"_s};
    }

    void cancelOrder()
    {
        QFETCH(bool, paid);
        QFETCH(bool, down);
        QFETCH(bool, offlineOps);
        QFETCH(bool, answered);
        QFETCH(QStringList, toasts);
        QFETCH(bool, shownAfter);
        QFETCH(QStringList, entries);
        open({tillOrder("o-0", false, Json::array({line("i-0", "p-tea")})),
              tillOrder("o-1", paid, Json::array({line("i-1", "p-plov")})),
              tillOrder("o-2", false, Json::array({line("i-2", "p-tea")}))},
             offlineOps);
        if (!answered)
            m_reason.reset();
        m_ground.service->setDown(down);
        QStringList during;
        connect(m_desk.get(), &KdsDesk::changed, this,
                [&] { during.append(shown(u"o-1"_s).is_null() ? u"away"_s : u"shown"_s); });
        velktest::await(m_desk->cancelOrder(shown(u"o-1"_s)));
        QCOMPARE(m_said.value(0),
                 u"ask Отменить заказ №57? | Списанный склад будет возвращён. | Отменить заказ"_s);
        QCOMPARE(m_said.mid(1), toasts);
        QCOMPARE(!shown(u"o-1"_s).is_null(), shownAfter);
        QCOMPARE(queued(), entries);
        if (answered)
            QCOMPARE(during.value(0), u"away"_s); // at once, before any answer
        const QList<standin::Request> sent = m_ground.service->logFor("POST", u"/api/orders/o-1/status"_s);
        QCOMPARE(sent.size(), answered && !down ? 1 : 0);
        if (!sent.isEmpty())
            QVERIFY2(sent[0].json() == (Json{{"status", "cancelled"}, {"cancelReason", "Ошибка кассира"}}),
                     sent[0].json().dump().c_str());
        if (shownAfter) {
            // Back where it stood, between its neighbours.
            QStringList ids;
            for (const Json &order : m_desk->orders())
                ids.append(KdsRules::text(order, "id"));
            QCOMPARE(ids, (QStringList{u"o-0"_s, u"o-1"_s, u"o-2"_s}));
        }
        if (!entries.isEmpty()) {
            const Json entry = store().outbox().entries().front();
            QCOMPARE(entry.value("orderRef", std::string()), "o-1");
            QCOMPARE(entry["body"].value("cancelReason", std::string()), "Ошибка кассира");
            QVERIFY(!entry["body"].contains("userId"));
            QCOMPARE(entry.value("tableId", std::string()), "t-2");
            // The order's 1234.5 is rounded to a whole amount for the entry; cutting it would give
            // 1234.
            QCOMPARE(entry.value("total", qint64(0)), qint64(1235));
        }
    }

    void removeItem_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QStringList>("after");
        const QStringList both{u"i-1=new"_s, u"i-2=new"_s};
        QTest::newRow("taken") << false << false << QStringList() << QStringList{u"i-2=new"_s};
        QTest::newRow("refused: back at the refresh")
            << true << false << QStringList{u"! Заказ уже оплачен"_s} << both;
        // open() leaves offline operations on, yet a removal made while the service is down is
        // taken back and not queued, unlike a cancellation.
        QTest::newRow("down: back, never queued")
            << false << true
            << QStringList{u"! Нет связи с сервером. Проверьте интернет и попробуйте ещё раз"_s} << both;
    }

    void removeItem()
    {
        QFETCH(bool, paid);
        QFETCH(bool, down);
        QFETCH(QStringList, toasts);
        QFETCH(QStringList, after);
        open({tillOrder("o-1", paid, Json::array({line("i-1", "p-plov"), line("i-2", "p-water")}))});
        m_ground.service->setDown(down);
        QStringList during;
        connect(m_desk.get(), &KdsDesk::changed, this, [&] { during.append(states(u"o-1"_s).join(u' ')); });
        velktest::await(m_desk->removeItem(shown(u"o-1"_s), u"i-1"_s));
        QCOMPARE(m_said.value(0), u"ask Убрать позицию? | Плов | Убрать"_s);
        QCOMPARE(m_said.mid(1), toasts);
        QCOMPARE(during.value(0), u"i-2=new"_s); // away at once
        QCOMPARE(states(u"o-1"_s), after);
        QVERIFY(store().outbox().entries().empty());
        const QList<standin::Request> sent =
            m_ground.service->logFor("DELETE", u"/api/orders/o-1/items/i-1"_s);
        QCOMPARE(sent.size(), down ? 0 : 1);
        if (!sent.isEmpty())
            QVERIFY2(sent[0].json() == (Json{{"reason", "Ошибка кассира"}}), sent[0].json().dump().c_str());
    }

    // A dish alone in its order is not removed: no dialog, no request.
    void loneDishIsNotRemoved()
    {
        open({tillOrder("o-1", false, Json::array({line("i-1", "p-plov")}))});
        velktest::await(m_desk->removeItem(shown(u"o-1"_s), u"i-1"_s));
        QVERIFY(m_said.isEmpty());
        QCOMPARE(m_ground.service->logFor("DELETE", u"/api/orders/o-1/items/i-1"_s).size(), 0);
    }

    // Started, the display reads the feed and repaints every second; closed,
    // its live refresh and its tick stop.
    void startAndClose()
    {
        open({});
        m_desk->start();
        QVERIFY(m_desk->ticking());
        // open() cleared the log, so a request counted here came after start(). QTRY_VERIFY keeps
        // the event loop running while it waits.
        QTRY_VERIFY(m_ground.service->count("GET", u"/api/orders"_s) >= 1);
        QSignalSpy repaints(m_desk.get(), &KdsDesk::ticked);
        m_ground.clock->advance(KdsDesk::kTickMs);
        QVERIFY(repaints.size() >= 1);
        m_desk->close();
        QVERIFY(!m_desk->ticking());
        QVERIFY(m_desk->liveRefresh()->isStopped());
        // Emptied so that the repaints counted next can only come after close().
        repaints.clear();
        m_ground.clock->advance(KdsDesk::kTickMs);
        QCOMPARE(repaints.size(), 0);
    }
};

VELK_TEST(KdsDeskTest)
#include "kds_desk_test.moc"
