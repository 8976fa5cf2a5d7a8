#include "board_test_ground.h"
#include "test_main.h"

#include "floor/board/order_moves.h"
#include "floor/board/orders_board.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/outbox_journal.h"

#include <QTest>

#include <algorithm>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// A user with both order.pay and order.cancel, for the tests that cancel checks.
RosterUser movesOwner()
{
    return {.id = u"u-owner"_s,
            .name = u"Владелец"_s,
            .role = u"owner"_s,
            .permissions = {u"order.pay"_s, u"order.cancel"_s},
            .accessTypes = {u"till"_s}};
}

// An order of the feed; `tableId` empty for a counter order.
Json feedOrder(const std::string &id, int number, const std::string &status, qint64 total,
               const std::string &tableId)
{
    // Amounts are in hundredths of the currency unit: a change of 150'000 is announced as 1 500
    // UZS.
    Json order{{"id", id},
               {"locationId", "loc-center"},
               {"number", number},
               {"status", status},
               {"total", total},
               {"paid", false},
               {"lines", Json::array()},
               {"items", Json::array()}};
    // A counter order carries the key with a null value, not an empty text.
    order["tableId"] = tableId.empty() ? Json() : Json(tableId);
    return order;
}

Json paidReady(const std::string &id, int number)
{
    // Has what a hand-out asks for: the status "ready" and a payment. Tests that need a refusal
    // change one of the two.
    Json order = feedOrder(id, number, "ready", 1000, "");
    order["paid"] = true;
    order["paidAt"] = "2026-12-16T08:00:00Z";
    return order;
}

// The payment's amount is what the guest hands over, so it includes the change: cash(12'000,
// 150'000) lists 162'000 and gives the change separately.
PaymentResult cash(qint64 amount, qint64 change = 0)
{
    return {.change = change, .payments = Json::array({{{"method", "cash"}, {"amount", amount + change}}})};
}

// Bytes can be a test column without a metatype of their own, and QCOMPARE prints both sides when
// they differ.
QByteArray dumped(const Json &value)
{
    return QByteArray::fromStdString(value.dump());
}

// Keeps the order of the list, so a comparison also fails when the ids come in another order.
QStringList idsOf(const Json &list)
{
    QStringList out;
    for (const Json &id : list)
        out.append(json::toText(id));
    return out;
}

} // namespace

// The board's order and check moves against the stand-in over loopback,
// their dialogs answered by the test: what is sent, what the page hears.
class OrderMovesTest : public QObject
{
    Q_OBJECT

    BoardTestGround m_ground;
    // Empty until open() builds it, so moves can only run after that.
    std::unique_ptr<OrdersBoard> m_board;
    // Entries stand in the order in which the board called the seam, so a comparison checks the
    // sequence, such as the sound before the toast, as well as the wording.
    QStringList
        m_said; // "toast …", "! …" (error), "sound", "pay <due>", "prepay <due>", "ask …", "till <table>"
    // Empty means that the user leaves the dialog without paying. The same goes for m_prepayment.
    std::optional<PaymentResult> m_payment;
    std::optional<Json> m_prepayment;
    bool m_confirm = true;
    RosterUser m_user = BoardTestGround::cashier();

    // One instance for the whole process; open() passes this same store to the board, so a test
    // and the board look at the same feed and outbox.
    OfflineStore &store() { return OfflineStore::instance(); }

    // The callbacks hold a pointer to this object, so the board that owns them must not outlive
    // it.
    BoardSeam seam()
    {
        // Runs the action directly, with no busy sign. The action is taken by value, so it lives
        // in the coroutine's own frame until the awaited task ends.
        return {
            .underBusy = [](std::function<QCoro::Task<>()> action) -> QCoro::Task<> { co_await action(); },
            .toast = [this](QString text,
                            bool error) { m_said.append((error ? u"! "_s : u"toast "_s) + text); },
            .info = [this](QString text) { m_said.append(u"info "_s + text); },
            .successSound = [this] { m_said.append(u"sound"_s); },
            .takePayment = [this](QString currency, qint64 due) -> QCoro::Task<std::optional<PaymentResult>> {
                // The sum due is noted before the answer is given, so a test can check it even
                // when the dialog is left.
                m_said.append(u"pay "_s + QString::number(due) + u" "_s + currency);
                const std::optional<PaymentResult> answer = m_payment;
                co_return answer;
            },
            .takePrepayment = [this](QString, qint64 due) -> QCoro::Task<std::optional<Json>> {
                m_said.append(u"prepay "_s + QString::number(due));
                const std::optional<Json> answer = m_prepayment; // a copy: the task takes what it returns
                co_return answer;
            },
            .confirmDanger = [this](QString title, QString message, QString confirm,
                                    QString) -> QCoro::Task<bool> {
                m_said.append(u"ask "_s + title + u" | "_s + message + u" | "_s + confirm);
                co_return m_confirm;
            },
            .openTill = [this](TillOpening opening) -> QCoro::Task<> {
                // "-" stands for a till opened without a table.
                m_said.append(u"till "_s + (opening.table ? opening.table->id : u"-"_s));
                co_return;
            },
        };
    }

    // The stand-in holds `orders`; the board has loaded them.
    void open(const QList<Json> &orders)
    {
        // The orders go into the service before the store starts, so that its first reads already
        // find them.
        for (const Json &order : orders)
            m_ground.service->state()["orders"].push_back(order);
        velktest::await(store().start(BoardTestGround::location()));
        velktest::await(store().sync());
        velktest::await(store().feed().refreshOrders());
        m_board = std::make_unique<OrdersBoard>(store(), ServiceClient(BoardTestGround::location()), m_user,
                                                0, seam());
        velktest::runToEnd([this] { return m_board->load(); });
        // Opening the board leaves requests and perhaps messages behind. Both records are emptied
        // last, so that a test sees only what its own move causes.
        m_said.clear();
        m_ground.service->clearLog();
    }

    Json row(const QString &id)
    {
        for (const Json &order : store().feed().activeOrders())
            if (json::toText(order.value("id", Json())) == id)
                return order;
        return Json();
    }

    // Counts reads of the unpaid list, which the tests use as the number of board reloads since
    // the log was last cleared.
    int loads() const { return m_ground.service->count("GET", u"/api/orders/unpaid"_s); }

    // The move receives a fresh OrderMoves over the current board and returns its task. The
    // comparisons after a call rely on that task having ended.
    template <typename Move> void run(Move move)
    {
        velktest::runToEnd([&] { return move(OrderMoves(*m_board)); });
    }

private slots:
    // Qt Test uses one object for all slots and calls this before each data row, so every answer a
    // test may have changed is set back here.
    void init()
    {
        QVERIFY(m_ground.up());
        m_said.clear();
        m_payment.reset();
        m_prepayment.reset();
        m_confirm = true;
        m_user = BoardTestGround::cashier();
    }

    void cleanup()
    {
        // The board goes first, since it works on the store and talks to the service that down()
        // takes away.
        m_board.reset();
        m_ground.down();
    }

    // A counter order is paid by its own request; the page hears the
    // change in the menu's currency after the sound.
    void payCounterOrder_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<qint64>("change");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<int>("requests");
        QTest::newRow("no right") << false << true << qint64(0)
                                  << QStringList{u"! У вашей роли нет прав на приём оплаты"_s} << 0;
        QTest::newRow("dialog left") << true << false << qint64(0) << QStringList{u"pay 12000 UZS"_s} << 0;
        QTest::newRow("no change") << true << true << qint64(0)
                                   << QStringList{u"pay 12000 UZS"_s, u"sound"_s, u"toast Оплачено"_s} << 1;
        QTest::newRow("change") << true << true << qint64(150'000)
                                << QStringList{u"pay 12000 UZS"_s, u"sound"_s,
                                               u"toast Оплачено. Сдача 1 500 UZS"_s}
                                << 1;
    }

    void payCounterOrder()
    {
        QFETCH(bool, right);
        QFETCH(bool, answered);
        QFETCH(qint64, change);
        QFETCH(QStringList, said);
        QFETCH(int, requests);
        // The rights are replaced before open(), because the board gets its user there. The move
        // is then refused before the dialog: neither a "pay" entry nor a request is expected.
        if (!right)
            m_user.permissions = {u"shift.manage"_s};
        Json order = feedOrder("o-1", 7, "in_progress", 15'000, "");
        // The prepaid part is taken off: 15'000 - 3000 leaves the 12'000 that the dialog is asked
        // for.
        order["prepaid"] = 3000;
        open({order});
        if (answered)
            m_payment = cash(12'000, change);
        run([&](OrderMoves moves) { return moves.act(row(u"o-1"_s), u"pay"_s); });
        QCOMPARE(m_said, said);
        const QList<standin::Request> sent = m_ground.service->logFor("POST", u"/api/orders/o-1/pay"_s);
        QCOMPARE(sent.size(), requests);
        if (requests) {
            // The payments go out just as the dialog returned them. With a change of 150'000 the
            // cash line says 162'000, not the 12'000 due.
            QCOMPARE(dumped(sent[0].json().value("payments", Json())), dumped(cash(12'000, change).payments));
            QVERIFY(!sent[0].json().contains("tip"));
            QCOMPARE(loads(), 1);
        }
    }

    // A table's unpaid orders are paid together by one close-tab naming
    // them; a round another till added in between is refused with the
    // service's text, and the board stays as it was.
    void payTable_data()
    {
        QTest::addColumn<bool>("roundMeanwhile");
        QTest::newRow("as seen") << false;
        QTest::newRow("a round meanwhile") << true;
    }

    void payTable()
    {
        QFETCH(bool, roundMeanwhile);
        // This order is at the same table but already paid, so neither its sum nor its id may turn
        // up in the request.
        Json paid = feedOrder("o-paid", 3, "ready", 4000, "t-1");
        paid["paidAt"] = "2026-12-16T08:00:00Z";
        paid["paid"] = true;
        open({feedOrder("o-a", 4, "new", 10'000, "t-1"), paid, feedOrder("o-b", 5, "new", 5000, "t-1"),
              feedOrder("o-c", 6, "new", 7000, "t-2")});
        // Added to the service only after the board has loaded, so the board still counts two
        // orders while the service has three unpaid ones at the table.
        if (roundMeanwhile)
            m_ground.service->state()["orders"].push_back(feedOrder("o-late", 8, "new", 2000, "t-1"));
        m_payment = cash(15'000);
        // The move starts from the second order and still covers the whole table: 10'000 + 5000 =
        // 15'000, with the ids in the feed's order.
        run([&](OrderMoves moves) { return moves.settle(row(u"o-b"_s)); });
        const QList<standin::Request> sent = m_ground.service->logFor("POST", u"/api/tables/t-1/close-tab"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(idsOf(sent[0].json().value("expectOrderIds", Json())), (QStringList{u"o-a"_s, u"o-b"_s}));
        QCOMPARE(m_said.value(0), u"pay 15000 UZS"_s);
        // A refusal brings neither the sound nor a reload; the only thing the page hears after the
        // dialog is the service's text.
        if (roundMeanwhile) {
            QCOMPARE(m_said.mid(1), QStringList{u"! Счёт стола изменился"_s});
            QCOMPARE(loads(), 0);
        } else {
            QCOMPARE(m_said.mid(1), (QStringList{u"sound"_s, u"toast Оплачено"_s}));
            QCOMPARE(loads(), 1);
        }
    }

    // A table the menu lacks still pays through its tab; a table whose
    // orders were all paid since the dialog opened sends nothing.
    void payTableEdges()
    {
        open({feedOrder("o-x", 9, "new", 3000, "t-gone")});
        m_payment = cash(3000);
        run([&](OrderMoves moves) { return moves.act(row(u"o-x"_s), u"pay"_s); });
        QCOMPARE(m_ground.service->count("POST", u"/api/tables/t-gone/close-tab"_s), 1);
        QCOMPARE(m_said, (QStringList{u"pay 3000 UZS"_s, u"! Стол не найден"_s}));

        m_said.clear();
        // This order is in neither the service nor the store, so table t-3 has nothing left to pay
        // and not even the dialog opens.
        Json gone = feedOrder("o-y", 10, "new", 3000, "t-3");
        run([&](OrderMoves moves) { return moves.settle(gone); });
        QVERIFY(m_said.isEmpty());
        QCOMPARE(m_ground.service->count("POST", u"/api/tables/t-3/close-tab"_s), 0);
        // The log has not been cleared since open(), so this single reload is the total for both
        // moves.
        QCOMPARE(loads(), 1);
    }

    // A prepayment: no sound, the prepayment dialog's payments sent.
    void prepay()
    {
        Json order = feedOrder("o-1", 7, "new", 15'000, "");
        // The dialog is offered what is still open: 15'000 - 5000 = 10'000.
        order["prepaid"] = 5000;
        open({order});
        // No answer is set yet, so this first round is a dialog that was left, and no request may
        // follow.
        run([&](OrderMoves moves) { return moves.prepay(row(u"o-1"_s)); });
        QCOMPARE(m_said, QStringList{u"prepay 10000"_s});
        QCOMPARE(m_ground.service->count("POST", u"/api/orders/o-1/prepay"_s), 0);

        m_said.clear();
        // Less than the 10'000 due, and it is sent as it is: a prepayment need not cover the rest.
        const Json card = Json::array({{{"method", "card"}, {"amount", 4000}}});
        m_prepayment = card;
        run([&](OrderMoves moves) { return moves.act(row(u"o-1"_s), u"prepay"_s); });
        QCOMPARE(m_said, (QStringList{u"prepay 10000"_s, u"toast Предоплата принята"_s}));
        const QList<standin::Request> sent = m_ground.service->logFor("POST", u"/api/orders/o-1/prepay"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(dumped(sent[0].json().value("payments", Json())), dumped(card));
        QCOMPARE(loads(), 1);
    }

    // The held course goes without its number; without an answer it waits
    // in the outbox with its number and the same client id.
    void fireCourse_data()
    {
        QTest::addColumn<QString>("answer"); // "ok", "refused", "none"
        QTest::addColumn<QStringList>("said");
        // Entries left waiting in the outbox after the move. Only the row without an answer leaves
        // one, and that row does not reload the board.
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("reloads");
        QTest::newRow("fired") << u"ok"_s << QStringList{u"toast Курс отправлен на кухню"_s} << 0 << 1;
        QTest::newRow("refused") << u"refused"_s << QStringList{u"! Нет курсов для подачи"_s} << 0 << 0;
        QTest::newRow("no answer")
            << u"none"_s
            << QStringList{u"toast Без связи: курс 2 подан. Сервер узнает, как появится "
                           u"связь"_s}
            << 1 << 0;
    }

    void fireCourse()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, said);
        QFETCH(int, entries);
        QFETCH(int, reloads);
        Json order = feedOrder("o-1", 7, "in_progress", 15'000, "t-2");
        order["heldCourse"] = 2;
        if (answer == u"ok")
            order["lines"] = Json::array({{{"id", "l-1"}, {"course", 2}}});
        open({order});
        // Switched off after open(), which needs the service to load the board.
        if (answer == u"none")
            m_ground.service->setDown(true);
        run([&](OrderMoves moves) { return moves.act(row(u"o-1"_s), u"course"_s); });
        QCOMPARE(m_said, said);
        QCOMPARE(loads(), reloads);
        const QList<Json> queued = store().outbox().entries();
        QCOMPARE(queued.size(), entries);
        // The entry has to hold all that the replay needs: the kind, the course number and the
        // table. Its list of items is empty, since firing a course adds none.
        if (answer == u"none") {
            const Json &entry = queued[0];
            QVERIFY(entry.value("_kind", std::string()) == "fire_course");
            QCOMPARE(entry.value("course", 0), 2);
            QVERIFY(entry.value("tableId", std::string()) == "t-2");
            QVERIFY(entry.value("items", Json()) == Json::array());
            // The direct request was not heard; its key is the entry's.
            m_ground.service->setDown(false);
            store().outbox().flush();
            // The flush goes on in the event loop, so the test waits until the entry has left the
            // outbox before it reads the log.
            QTRY_VERIFY(store().outbox().entries().isEmpty());
            const QList<standin::Request> sent =
                m_ground.service->logFor("POST", u"/api/orders/o-1/fire-course"_s);
            QCOMPARE(sent.size(), 1);
            QVERIFY(sent[0].json().value("course", Json()) == Json(2));
            // With the same client id on the direct request and on the replay, the service can
            // tell that both are one action.
            QVERIFY(sent[0].json().value("clientUuid", Json()) == entry.value("clientUuid", Json()));
        } else {
            const QList<standin::Request> sent =
                m_ground.service->logFor("POST", u"/api/orders/o-1/fire-course"_s);
            QCOMPARE(sent.size(), 1);
            // The key must be there with a null value; contains() tells that apart from a key left
            // out.
            QVERIFY(sent[0].json().contains("course"));
            QVERIFY(sent[0].json()["course"].is_null());
            QVERIFY(!sent[0].json().value("clientUuid", std::string()).empty());
        }
    }

    // The hand-out reads the store's copy; a paid, ready order leaves the
    // board at once and the outbox tells the service, once for two taps.
    void handOut_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QStringList>("said");
        // Refusals leave nothing in progress, so each of the two taps is answered with its own
        // message, while the row that succeeds expects one toast.
        QTest::newRow("unpaid") << dumped(feedOrder("o-1", 7, "ready", 1000, ""))
                                << QStringList{u"! Заказ не оплачен. Сначала оплата."_s,
                                               u"! Заказ не оплачен. Сначала оплата."_s};
        Json cooking = paidReady("o-1", 7);
        cooking["status"] = "in_progress";
        QTest::newRow("not ready") << dumped(cooking)
                                   << QStringList{
                                          u"! Заказ ещё не готов. Выдать можно после отметки кухни."_s,
                                          u"! Заказ ещё не готов. Выдать можно после отметки кухни."_s};
        QTest::newRow("paid and ready")
            << dumped(paidReady("o-1", 7)) << QStringList{u"toast Заказ №7 выдан"_s};
    }

    void handOut()
    {
        QFETCH(QByteArray, order);
        QFETCH(QStringList, said);
        open({Json::parse(order.toStdString())});
        // With the service down the hand-out's entry stays in the outbox, where it can be counted
        // and looked at.
        m_ground.service->setDown(true);
        const Json shown = row(u"o-1"_s);
        // The second tap lands while the first waits on its reload.
        velktest::runToEnd([&]() -> QCoro::Task<> {
            // A QCoro task starts running when it is called, so the first hand-out has reached its
            // first wait before the second begins. Both get the same copy of the order, as two
            // taps on one card would.
            auto first = OrderMoves(*m_board).complete(shown);
            auto second = OrderMoves(*m_board).complete(shown);
            co_await std::move(second);
            co_await std::move(first);
        });
        QCOMPARE(m_said, said);
        const bool handed = said.value(0).startsWith(u"toast"_s);
        QCOMPARE(store().outbox().entries().size(), handed ? 1 : 0);
        // The order leaves the store's active list exactly when it was handed out; after a refusal
        // it must still be there.
        QCOMPARE(row(u"o-1"_s).is_null(), handed);
        // The mark that keeps the second tap out is gone once both tasks have ended; left behind,
        // it would block later hand-outs of this order.
        QVERIFY(m_board->completing().isEmpty());
        if (!handed)
            return;
        const Json entry = store().outbox().entries().value(0);
        m_ground.service->setDown(false);
        store().outbox().flush();
        QTRY_VERIFY(store().outbox().entries().isEmpty());
        const QList<standin::Request> sent = m_ground.service->logFor("POST", u"/api/orders/o-1/status"_s);
        // Two taps gave one entry, and that entry gives one request.
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent[0].json().value("status", std::string()) == "completed");
        QVERIFY(sent[0].json().value("clientUuid", Json()) == entry.value("clientUuid", Json()));
    }

    // A handed-out order stays off the board while the service's feed is
    // older than the hand-out: read while the "completed" entry still waits
    // behind another entry, or by a refresh under way when it is sent. The
    // reads are held at the stand-in so each in-between state is looked at.
    void handedOutStaysAway_data()
    {
        QTest::addColumn<bool>("readUnderWay");
        QTest::newRow("feed read while the entry waits") << false;
        QTest::newRow("refresh under way when it is sent") << true;
    }

    void handedOutStaysAway()
    {
        QFETCH(bool, readUnderWay);
        open({paidReady("o-1", 7), feedOrder("o-2", 8, "in_progress", 1000, "")});
        standin::StandIn &service = *m_ground.service;
        const standin::Script held{.times = 1, .applyFirst = true, .held = true};
        const QString feedPath = u"/api/orders"_s;
        // What the page would show. It may differ from storedHasIt(), which looks at the raw feed,
        // and the test is about the moments when the feed still has the order and the board must
        // not show it.
        const auto handedOutShown = [&] {
            const std::optional<QList<Json>> rows = m_board->orders();
            return std::any_of(rows->begin(), rows->end(),
                               [](const Json &row) { return row.value("id", std::string()) == "o-1"; });
        };
        const auto storedHasIt = [&] {
            const QList<Json> &rows = store().feed().storedOrders();
            return std::any_of(rows.begin(), rows.end(),
                               [](const Json &row) { return row.value("id", std::string()) == "o-1"; });
        };
        // Copied before anything moves, since the hand-out takes the order as the page showed it.
        const Json shown = row(u"o-1"_s);
        if (!readUnderWay) {
            // Another entry ahead whose answer the stand-in holds keeps the
            // hand-out waiting in the outbox.
            service.script("POST", u"/api/orders/o-2/status"_s, held);
            QVERIFY(store().outbox().enqueueOrderStatus(u"o-2"_s, u"ready"_s, std::nullopt));
            QTRY_COMPARE(service.count("POST", u"/api/orders/o-2/status"_s), 1);
            run([&](OrderMoves moves) { return moves.complete(shown); });
            QCOMPARE(m_said, QStringList{u"toast Заказ №7 выдан"_s});
            QVERIFY(storedHasIt()); // the reload read the service before it heard
            // The held entry of o-2 and the hand-out behind it; neither has been confirmed yet.
            QCOMPARE(store().outbox().entries().size(), 2);
            QVERIFY(!handedOutShown());
            // The refresh after the replay is held: the entry has gone, the
            // stored feed is still the old one.
            service.script("GET", feedPath, held);
            // Counted before the release, because the release lets the replay finish and that sets
            // off the refresh waited for below.
            const int reads = service.count("GET", feedPath);
            QCOMPARE(service.releaseHeld(), 1);
            QTRY_VERIFY(store().outbox().entries().isEmpty());
            QTRY_COMPARE(service.count("GET", feedPath), reads + 1);
            QVERIFY(storedHasIt());
            QVERIFY(!handedOutShown());
            QCOMPARE(service.releaseHeld(), 1);
        } else {
            service.script("GET", feedPath, held);
            const int reads = service.count("GET", feedPath);
            store().feed().refreshOrders(); // a sync's refresh; nobody waits
            QTRY_COMPARE(service.count("GET", feedPath), reads + 1);
            // Started but not awaited, so that the checks below can look at the board while the
            // read is still held. It is awaited after the release.
            auto handing = OrderMoves(*m_board).complete(shown);
            // Here nothing is ahead in the outbox and the service is up, so the entry is sent and
            // gone while the older read is still open.
            QTRY_VERIFY(store().outbox().entries().isEmpty());
            QCOMPARE(service.logFor("POST", u"/api/orders/o-1/status"_s).size(), 1);
            QVERIFY(!handedOutShown());
            // The refresh read the service before the hand-out reached it.
            QCOMPARE(service.releaseHeld(), 1);
            velktest::await(std::move(handing));
            QVERIFY(!handedOutShown());
        }
        // A read made after the service heard of it follows, and the order
        // is gone from the feed itself.
        QTRY_VERIFY(!storedHasIt());
        QVERIFY(!handedOutShown());
        // The other order is still there, so the feed was really read and did not simply come back
        // empty.
        QVERIFY(row(u"o-2"_s).is_object());
    }

    // "Дозаказать" opens the till on the order's table; the board reloads
    // once it closes.
    void addMore()
    {
        open({feedOrder("o-1", 7, "new", 1000, "t-2")});
        run([&](OrderMoves moves) { return moves.act(row(u"o-1"_s), u"add"_s); });
        QCOMPARE(m_said, QStringList{u"till t-2"_s});
        // Waited for and not compared at once, because the reload may come after the move itself
        // has ended.
        QTRY_COMPARE(loads(), 1);
    }

    // A check without a table is paid by its first order alone, and
    // cancelled order by order, the first first.
    void tablelessCheck()
    {
        m_user = movesOwner();
        // The board opens empty and the orders are added to the service afterwards, so the moves
        // have only the check itself to go by.
        open({});
        const Json check{
            {"orderIds", Json::array({"o-1", "o-2"})}, {"tableId", nullptr}, {"number", 12}, {"total", 9000}};
        // The two orders make up the check's total of 9000. They land at the indexes 0 and 1 of
        // the service's list, which the lines below rely on.
        for (const char *id : {"o-1", "o-2"}) {
            Json order = feedOrder(id, 12, "completed", 4500, "");
            order["checkId"] = "chk-12";
            m_ground.service->state()["orders"].push_back(order);
        }
        m_payment = cash(9000);
        run([&](OrderMoves moves) { return moves.payUnpaidCheck(check); });
        QCOMPARE(m_said, (QStringList{u"pay 9000 UZS"_s, u"sound"_s, u"toast Оплачено"_s}));
        QCOMPARE(m_ground.service->count("POST", u"/api/orders/o-1/pay"_s), 1);
        QCOMPARE(m_ground.service->count("POST", u"/api/orders/o-2/pay"_s), 0);
        // The service settles the whole check by its first order.
        QVERIFY(m_ground.service->state()["orders"][1].value("paid", false));

        m_said.clear();
        m_ground.service->clearLog();
        // The first part paid o-2 along with the check, so it is made unpaid again to be cancelled
        // in the second part.
        m_ground.service->state()["orders"][1]["paid"] = false;
        // This check has no "tableId" key at all, while the first one has it as null; both are
        // handled as checks without a table.
        const Json other{{"orderIds", Json::array({"o-2", "o-3"})}, {"number", 13}, {"total", 5000}};
        m_ground.service->state()["orders"].push_back(feedOrder("o-3", 14, "completed", 5000, ""));
        m_confirm = false;
        run([&](OrderMoves moves) { return moves.cancelUnpaidCheck(other); });
        QCOMPARE(m_said,
                 (QStringList{u"ask Отменить заказ № 13? | Заказ не оплачен. Отмена вернёт продукты на "
                              u"склад. Деньги не списываются. | Отменить"_s}));
        // A declined question must send nothing, not even the reads of a reload.
        QVERIFY(m_ground.service->log().isEmpty());

        m_said.clear();
        m_confirm = true;
        run([&](OrderMoves moves) { return moves.cancelUnpaidCheck(other); });
        // Entry 0 is the question, so the outcome is entry 1.
        QCOMPARE(m_said.value(1), u"toast Заказ отменён"_s);
        QStringList paths;
        // The log also holds the reads of the reload, so only the POST requests are compared, in
        // the order in which they were sent.
        for (const standin::Request &request : m_ground.service->log())
            if (request.method == "POST") {
                paths.append(request.path);
                QVERIFY(request.json().value("cancelReason", std::string()) ==
                        "Не оплачен, отменён кассиром");
            }
        QCOMPARE(paths, (QStringList{u"/api/orders/o-2/status"_s, u"/api/orders/o-3/status"_s}));
    }

    // The second of three cancellations refused: the first stays
    // cancelled, the third is not sent, the page hears the refusal.
    void cancelStopsAtRefusal()
    {
        m_user = movesOwner();
        open({});
        for (const char *id : {"o-1", "o-2", "o-3"})
            m_ground.service->state()["orders"].push_back(feedOrder(id, 20, "completed", 1000, ""));
        m_ground.service->script("POST", u"/api/orders/o-2/status"_s,
                                 {.status = 409, .body = R"({"message":"Заказ уже закрыт"})"});
        const Json check{{"orderIds", Json::array({"o-1", "o-2", "o-3"})}, {"number", 20}, {"total", 3000}};
        run([&](OrderMoves moves) { return moves.cancelUnpaidCheck(check); });
        // The question is entry 0 and is skipped. After it comes the refusal alone, with no toast
        // for the order that was cancelled.
        QCOMPARE(m_said.mid(1), QStringList{u"! Заказ уже закрыт"_s});
        QVERIFY(m_ground.service->state()["orders"][0].value("status", std::string()) == "cancelled");
        QCOMPARE(m_ground.service->count("POST", u"/api/orders/o-3/status"_s), 0);
        // The refusal ends the move before its reload, as it does for a refused table payment.
        QCOMPARE(loads(), 0);
    }

    // A check at a table closes that table's tab for the check's total,
    // naming the check's orders.
    void checkAtTable()
    {
        open({});
        // Added after open(), so the board's feed does not have the order. The sum and the ids in
        // the request must therefore come from the check, unlike in payTable(), where they come
        // from the board's orders.
        m_ground.service->state()["orders"].push_back(feedOrder("o-t", 30, "completed", 6000, "t-4"));
        const Json check{
            {"orderIds", Json::array({"o-t"})}, {"tableId", "t-4"}, {"number", 30}, {"total", 6000}};
        m_payment = cash(6000);
        run([&](OrderMoves moves) { return moves.payUnpaidCheck(check); });
        QCOMPARE(m_said.value(0), u"pay 6000 UZS"_s);
        const QList<standin::Request> sent = m_ground.service->logFor("POST", u"/api/tables/t-4/close-tab"_s);
        QCOMPARE(sent.size(), 1);
        // The ids go along here too, so the service can refuse if the table's bill has changed in
        // the meantime.
        QCOMPARE(idsOf(sent[0].json().value("expectOrderIds", Json())), QStringList{u"o-t"_s});
    }
};

VELK_TEST(OrderMovesTest)
#include "order_moves_test.moc"
