#include "board_test_ground.h"
#include "test_main.h"

#include "core/service/order_requests.h"
#include "floor/board/orders_board.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/outbox_journal.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

// A sale of one latte as the till queues it.
Json queuedSale(const std::string &clientUuid, qint64 total)
{
    return {{"clientUuid", clientUuid},
            {"locationId", "loc-center"},
            {"cashierId", "u-cashier"},
            {"lines", Json::array({{{"productId", "p-latte"}, {"quantity", 1}}})},
            {"total", total}};
}

// An order as the service's feed gives it.
Json activeOrder(const std::string &id, const std::string &status)
{
    return {{"id", id}, {"locationId", "loc-center"}, {"number", 7}, {"status", status}, {"total", 1000}};
}

// Pays order o-1 at the stand-in (the body is made outside the coroutine: the
// compiler trips on a braced JSON literal inside one).
Json cashOfOne()
{
    return Json::array({{{"method", "cash"}, {"amount", 1000}}});
}

QCoro::Task<> payOrderOne(ServiceClient api)
{
    co_await OrderRequests(api).payOrder(QStringLiteral("o-1"), cashOfOne(), 0, 0,
                                         QStringLiteral("u-cashier"));
}

} // namespace

// The orders board's load cycle, action runner and refused entries against
// the stand-in over loopback, with the store of the demo location on the
// test clock. The seam records what the page was asked, in order.
class OrdersBoardTest : public QObject
{
    Q_OBJECT

    BoardTestGround m_ground;
    std::unique_ptr<OrdersBoard> m_board;
    QStringList m_said; // "toast …", "! …" (error), "info …", "sound", "busy"

    OfflineStore &store() { return OfflineStore::instance(); }

    BoardSeam seam()
    {
        return {
            .underBusy = [this](std::function<QCoro::Task<>()> action) -> QCoro::Task<> {
                m_said.append(u"busy"_s);
                co_await action();
            },
            .toast = [this](QString text,
                            bool error) { m_said.append((error ? u"! "_s : u"toast "_s) + text); },
            .info = [this](QString text) { m_said.append(u"info "_s + text); },
            .successSound = [this] { m_said.append(u"sound"_s); },
        };
    }

    void startStore(bool serviceUp = true)
    {
        m_ground.service->setDown(!serviceUp);
        velktest::await(store().start(BoardTestGround::location()));
        velktest::await(store().sync());
        // What the start set going ends before the service is back, so no
        // refresh begun against the closed port lands on the board's load.
        velktest::await(store().feed().refreshOrders());
        m_ground.service->setDown(false);
        m_board = std::make_unique<OrdersBoard>(store(), ServiceClient(BoardTestGround::location()),
                                                BoardTestGround::cashier(), 0, seam());
    }

    void load()
    {
        velktest::runToEnd([this] { return m_board->load(); });
    }

    QStringList unpaidIds() const
    {
        QStringList ids;
        for (const Json &check : m_board->unpaid())
            ids.append(json::toText(check.value("id", Json())));
        return ids;
    }

    // Refuses the next sale and replays it into the rejected list.
    void refuse(const std::string &clientUuid, const QByteArray &why)
    {
        m_ground.service->script("POST", u"/api/orders"_s,
                                 {.status = 422, .body = R"({"message":")" + why + R"("})", .times = 1});
        QVERIFY(store().outbox().enqueueOrder(queuedSale(clientUuid, 5000)));
        QTRY_VERIFY(!store().outbox().flushing() && store().outbox().entries().isEmpty());
    }

private slots:
    void init()
    {
        QVERIFY(m_ground.up());
        m_said.clear();
    }

    void cleanup()
    {
        m_board.reset();
        m_ground.down();
    }

    // Until the feed first loads the orders tab has no count and no rows;
    // after a load with none it counts 0.
    void countsOnlyWhatLoaded()
    {
        startStore(false);
        QVERIFY(!m_board->orders());
        QCOMPARE(m_board->tabLabels(), (QStringList{u"Заказы"_s, u"Доставки"_s, u"Банкеты"_s}));
        bool sawLoading = false;
        connect(m_board.get(), &OrdersBoard::changed, this,
                [&] { sawLoading = sawLoading || m_board->loading(); });
        load();
        QVERIFY(sawLoading);
        QVERIFY(!m_board->loading());
        QVERIFY(!m_board->offline());
        QCOMPARE(m_board->orders()->size(), 0);
        // The demo location has one banquet booked.
        QCOMPARE(m_board->tabLabels(), (QStringList{u"Заказы · 0"_s, u"Доставки · 0"_s, u"Банкеты · 1"_s}));
    }

    // The offline flag comes from the three refreshes alone: one failed list
    // raises it, a failed unpaid fetch does not, and the next good load
    // lowers it. A failed unpaid fetch keeps the checks shown.
    void offlineFromTheRefreshes()
    {
        startStore();
        m_ground.service->state()["orders"].push_back(activeOrder("o-done", "completed"));
        load();
        QCOMPARE(unpaidIds(), QStringList{u"chk-o-done"_s});
        QVERIFY(!m_board->offline());

        m_ground.service->script("GET", u"/api/orders/unpaid"_s, {.status = 500, .times = 1});
        m_ground.service->script("GET", u"/api/reservations"_s, {.status = 503, .times = 1});
        load();
        QVERIFY(m_board->offline());
        QCOMPARE(unpaidIds(), QStringList{u"chk-o-done"_s});

        m_ground.service->script("GET", u"/api/orders/unpaid"_s, {.drop = true, .times = 1});
        load();
        QVERIFY(!m_board->offline());
        QCOMPARE(unpaidIds(), QStringList{u"chk-o-done"_s});
    }

    // A check whose order is still active shows only as that order; one
    // without order ids always shows; the service's order is kept.
    void checksOfActiveOrdersHidden()
    {
        startStore();
        m_ground.service->state()["orders"].push_back(activeOrder("o-live", "new"));
        m_ground.service->script(
            "GET", u"/api/orders/unpaid"_s,
            {.body = R"([{"id":"c-2","orderIds":[]},{"id":"c-1","orderIds":["o-x","o-live"]},)"
                     R"({"id":"c-3","orderIds":["o-gone"]},{"id":"c-4"}])"});
        load();
        QCOMPARE(m_board->orders()->size(), 1);
        QCOMPARE(unpaidIds(), (QStringList{u"c-2"_s, u"c-3"_s, u"c-4"_s}));
    }

    // A load begun before a payment that lands after a newer load does not
    // bring the paid check back.
    void newestLoadWins()
    {
        startStore();
        m_ground.service->state()["orders"].push_back(activeOrder("o-paid", "completed"));
        m_ground.service->script(
            "GET", u"/api/orders/unpaid"_s,
            {.body = R"([{"id":"chk-o-paid","orderIds":["o-paid"]}])", .times = 1, .held = true});
        bool slowDone = false;
        // The body outlives its task: the task reads its captures.
        const auto slowBody = [&]() -> QCoro::Task<> {
            co_await m_board->load();
            slowDone = true;
        };
        auto slow = slowBody();
        QTRY_COMPARE(m_ground.service->count("GET", u"/api/orders/unpaid"_s), 1);
        m_ground.service->state()["orders"].back()["paid"] = true;
        load();
        QVERIFY(unpaidIds().isEmpty());
        QVERIFY(!slowDone);
        QVERIFY(m_board->loading());
        QCOMPARE(m_ground.service->releaseHeld(), 1);
        QTRY_VERIFY(slowDone);
        QVERIFY(unpaidIds().isEmpty());
        QVERIFY(!m_board->loading());
    }

    // Each row: what the action does at the stand-in, whether it moves money,
    // and what the page hears, in order.
    void actions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("money");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("refused without text") << 409 << QByteArray("{}") << true
                                              << QStringList{u"busy"_s, u"! Ошибка сервера (409)"_s} << false;
        QTest::newRow("refused with an empty body")
            << 409 << QByteArray() << true << QStringList{u"busy"_s, u"! Ошибка сервера (409)"_s} << false;
        QTest::newRow("refused with text") << 409 << QByteArray(R"({"message":"Заказ уже оплачен"})") << false
                                           << QStringList{u"busy"_s, u"! Заказ уже оплачен"_s} << false;
        QTest::newRow("no answer") << 0 << QByteArray() << true
                                   << QStringList{u"busy"_s, u"! Нет связи с сервером"_s} << false;
        QTest::newRow("paid") << 200 << QByteArray("{}") << true
                              << QStringList{u"busy"_s, u"sound"_s, u"toast Оплачено"_s} << true;
        QTest::newRow("prepaid: no sound")
            << 200 << QByteArray("{}") << false << QStringList{u"busy"_s, u"toast Оплачено"_s} << true;
    }

    void actions()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, money);
        QFETCH(QStringList, said);
        QFETCH(bool, reloads);
        startStore();
        m_ground.service->state()["orders"].push_back(activeOrder("o-1", "ready"));
        load();
        if (status == 0)
            m_ground.service->script("POST", u"/api/orders/o-1/pay"_s, {.drop = true});
        else
            m_ground.service->script("POST", u"/api/orders/o-1/pay"_s, {.status = status, .body = body});
        const int unpaidBefore = m_ground.service->count("GET", u"/api/orders/unpaid"_s);
        const ServiceClient api = m_board->api();
        velktest::runToEnd(
            [&] { return m_board->run([api] { return payOrderOne(api); }, u"Оплачено"_s, money); });
        QCOMPARE(m_said, said);
        QCOMPARE(m_ground.service->count("GET", u"/api/orders/unpaid"_s), unpaidBefore + (reloads ? 1 : 0));
    }

    // Nothing of an action lands once the page has closed.
    void closedPageHearsNothing()
    {
        startStore();
        m_ground.service->script("POST", u"/api/orders/o-1/pay"_s, {.status = 409, .held = true});
        bool done = false;
        const ServiceClient api = m_board->api();
        const auto pay = [api] { return payOrderOne(api); };
        const auto body = [&]() -> QCoro::Task<> {
            co_await m_board->run(pay, u"Оплачено"_s, true);
            done = true;
        };
        auto running = body();
        QTRY_COMPARE(m_ground.service->count("POST", u"/api/orders/o-1/pay"_s), 1);
        m_board->close();
        QCOMPARE(m_ground.service->releaseHeld(), 1);
        QTRY_VERIFY(done);
        QCOMPARE(m_said, QStringList{u"busy"_s});
    }

    // "Повторить" sends the refused sale again: it waits, then goes once the
    // service takes it. "Скрыть" drops the other for good. Each acts on its
    // own entry whatever happened to the list since its card was made.
    void refusedEntries()
    {
        startStore();
        refuse("sale-a", "Смена закрыта");
        refuse("sale-b", "Нет товара");
        const QList<BoardCard> cards = m_board->rejectedCards();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0].detail, u"Смена закрыта"_s);
        QCOMPARE(cards[0].actions.size(), 2);
        QVERIFY(cards[0].actions[0].primary);
        QCOMPARE(cards[0].actions[0].label, u"Повторить"_s);
        QCOMPARE(cards[0].actions[1].label, u"Скрыть"_s);
        QVERIFY(cards[0].oneTap);

        // The first goes away from under the cards before their taps.
        m_ground.service->setDown(true);
        cards[0].actions[0].onTap();
        QCOMPARE(m_said, QStringList{u"info Чек снова в очереди на отправку"_s});
        QCOMPARE(store().outbox().rejected().size(), 1);
        QCOMPARE(m_board->pendingCount(), 1);
        QCOMPARE(m_board->pendingCards().value(0).title, u"Продажа · Без стола"_s);
        // The second card's "Скрыть", tapped against a list that has moved up.
        cards[1].actions[1].onTap();
        QVERIFY(store().outbox().rejected().isEmpty());
        QCOMPARE(store().outbox().entries().size(), 1);
        QCOMPARE(json::toText(store().outbox().entries()[0]["clientUuid"]), u"sale-a"_s);
        // A tap on a card of an entry no longer refused does nothing.
        cards[0].actions[1].onTap();
        QCOMPARE(store().outbox().entries().size(), 1);

        m_ground.service->setDown(false);
        velktest::runToEnd([this] { return store().outbox().flush(); });
        QCOMPARE(m_board->pendingCount(), 0);
        QCOMPARE(m_ground.service->count("POST", u"/api/orders"_s), 3);
    }
};

VELK_TEST(OrdersBoardTest)
#include "orders_board_test.moc"
