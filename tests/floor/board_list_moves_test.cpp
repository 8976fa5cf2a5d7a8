#include "board_test_ground.h"
#include "test_main.h"

#include "floor/board/banquet_moves.h"
#include "floor/board/delivery_moves.h"
#include "floor/board/orders_board.h"
#include "standin.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// Scripted answers and request counts are matched by this path, so it has to be the one the store
// asks for.
const QString kRosterPath = u"/api/pos/loc-center/roster"_s;

Json courier()
{
    return {{"id", "u-courier"},
            {"name", "Рустам Курбанов"},
            {"role", "courier"},
            {"locationIds", {"loc-center"}},
            {"accessTypes", Json::array()},
            {"permissions", Json::array()}};
}

// A delivery as the till stores it, in the given state.
Json storedDelivery(const std::string &id, int number, const char *state, qint64 total, qint64 prepaid)
{
    Json order{{"id", id},
               {"locationId", "loc-center"},
               {"number", number},
               {"status", "in_progress"},
               {"total", total},
               {"prepaid", prepaid},
               {"paid", false},
               {"source", "own_delivery"},
               {"delivery", {{"name", "Бобур"}, {"phone", "+998901110022"}, {"address", "ул. Навои, 12"}}},
               {"lines", Json::array()}};
    // A null pointer becomes a JSON null. It must not reach the Json constructor, which would read
    // it as a C string.
    order["deliveryStatus"] = state ? Json(state) : Json();
    return order;
}

// The name is stored exactly as given, blanks included, so that the trimming is left to the move
// under test.
Json storedBanquet(const std::string &id, const std::string &name, qint64 prepaid)
{
    return {{"id", id},           {"locationId", "loc-center"},
            {"kind", "banquet"},  {"status", "booked"},
            {"guestName", name},  {"guests", 6},
            {"prepaid", prepaid}, {"startsAt", "2026-03-02T15:00:00.000Z"}};
}

} // namespace

// The deliveries' and banquets' moves against the stand-in over loopback,
// their dialogs answered by the test: what is sent, what the page hears,
// and that none of them ever reaches the outbox.
class BoardListMovesTest : public QObject
{
    Q_OBJECT

    BoardTestGround m_ground;
    // Made by open() and dropped in cleanup(); empty in between, so a test calls open() before it
    // looks up a record.
    std::unique_ptr<OrdersBoard> m_board;
    QStringList
        m_said; // "toast …", "! …", "sound", "pay <due>", "pick <title>: a, b", "ask …", "banquet <id>"
    std::optional<QString> m_pick; // the option's label to pick; none leaves the picker
    // What the payment dialog returns; none stands for a dialog left without paying.
    std::optional<PaymentResult> m_payment;
    bool m_confirm = true;
    // Handed to the board inside open(), so a test that takes rights away does it before that
    // call.
    RosterUser m_user = BoardTestGround::cashier();

    OfflineStore &store() { return OfflineStore::instance(); }
    standin::StandIn &service() { return *m_ground.service; }

    // Each entry stands in for a piece of the page. The handlers capture this test object and read
    // its answers when called, so an answer may be set after open() as long as the move has not
    // yet asked for it.
    BoardSeam seam()
    {
        return {
            .underBusy = [](std::function<QCoro::Task<>()> action) -> QCoro::Task<> { co_await action(); },
            .toast = [this](QString text,
                            bool error) { m_said.append((error ? u"! "_s : u"toast "_s) + text); },
            .successSound = [this] { m_said.append(u"sound"_s); },
            .takePayment = [this](QString currency, qint64 due) -> QCoro::Task<std::optional<PaymentResult>> {
                m_said.append(u"pay "_s + QString::number(due) + u" "_s + currency);
                const std::optional<PaymentResult> answer = m_payment;
                co_return answer;
            },
            .confirmDanger = [this](QString title, QString message, QString confirm,
                                    QString cancel) -> QCoro::Task<bool> {
                m_said.append(u"ask "_s + title + u" | "_s + message + u" | "_s + confirm + u" | "_s +
                              cancel);
                co_return m_confirm;
            },
            .pickOption = [this](QString title, QStringList options) -> QCoro::Task<std::optional<int>> {
                // The picker answers with a position, not a label: in pickAll() "Рустам Курбанов"
                // is option 5, counted from "Без курьера" at 0. A label that is not offered gives
                // -1 and ends like a picker that was left, so a misspelt m_pick shows up as
                // nothing sent.
                m_said.append(u"pick "_s + title + u": "_s + options.join(u", "_s));
                const qsizetype at = m_pick ? options.indexOf(*m_pick) : -1;
                co_return at < 0 ? std::nullopt : std::optional<int>(int(at));
            },
            .handBanquet =
                [this](Json banquet) {
                    m_said.append(u"banquet "_s + json::toText(banquet.value("id", Json())));
                },
        };
    }

    // The stand-in holds the deliveries, the banquets and the courier; the
    // board has loaded them.
    void open(const QList<Json> &orders, const QList<Json> &banquets = {})
    {
        // The records go into the service's state before the first sync, so that the store and the
        // board find them on loading.
        for (const Json &order : orders)
            service().state()["orders"].push_back(order);
        for (const Json &banquet : banquets)
            service().state()["reservations"].push_back(banquet);
        service().state()["staff"].push_back(courier());
        velktest::await(store().start(BoardTestGround::location()));
        velktest::await(store().sync());
        m_board = std::make_unique<OrdersBoard>(store(), ServiceClient(BoardTestGround::location()), m_user,
                                                1, seam());
        velktest::runToEnd([this] { return m_board->load(); });
        // Loading leaves its own requests and perhaps messages behind. Clearing both records here
        // lets a test count from zero: one load afterwards means one reload caused by the move.
        m_said.clear();
        service().clearLog();
    }

    // Gives JSON null both when the list was never loaded and when the record is not in it. Tests
    // use the null to see that a record has left the board.
    Json delivery(const QString &id)
    {
        for (const Json &row : m_board->deliveries().value_or(QList<Json>()))
            if (json::toText(row.value("id", Json())) == id)
                return row;
        return Json();
    }

    Json banquet(const QString &id)
    {
        for (const Json &row : m_board->banquets().value_or(QList<Json>()))
            if (json::toText(row.value("id", Json())) == id)
                return row;
        return Json();
    }

    // Loading the board asks for the unpaid orders, so counting that request counts the reloads
    // since open().
    int loads() const { return m_ground.service->count("GET", u"/api/orders/unpaid"_s); }

    QString pickAll() const
    {
        return u"pick Курьер: Без курьера, Азиза Каримова, Тимур Юсупов, Дильшод Рахимов, Нигора Саидова, "
               "Рустам Курбанов"_s;
    }

private slots:
    // One test object serves all rows, so an answer or a permission set by one row would otherwise
    // carry over to the next.
    void init()
    {
        QVERIFY(m_ground.up());
        m_said.clear();
        m_pick.reset();
        m_payment.reset();
        m_confirm = true;
        m_user = BoardTestGround::cashier();
    }

    void cleanup()
    {
        // The board works on the store and the service, so it goes before the ground that carries
        // them.
        m_board.reset();
        m_ground.down();
    }

    // The picker offers "Без курьера" before the roster in its order; the
    // pseudo-courier is never sent, a real one by its id; leaving the
    // picker sends nothing.
    void sendOut_data()
    {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QByteArray>("body"); // empty: nothing sent
        QTest::newRow("no courier") << u"Без курьера"_s
                                    << QByteArray(R"({"userId":"u-cashier","status":"on_the_way"})");
        QTest::newRow("the courier")
            << u"Рустам Курбанов"_s
            << QByteArray(R"({"userId":"u-cashier","status":"on_the_way","courierId":"u-courier"})");
        QTest::newRow("left") << QString() << QByteArray();
    }

    void sendOut()
    {
        QFETCH(QString, pick);
        QFETCH(QByteArray, body);
        open({storedDelivery("d-1", 301, "new", 7'000'000, 0)});
        // An empty name in the row leaves m_pick unset, which is how the seam plays a picker that
        // was closed.
        if (!pick.isEmpty())
            m_pick = pick;
        velktest::runToEnd([&] { return DeliveryMoves(*m_board).sendOut(delivery(u"d-1"_s)); });
        const QList<standin::Request> sent = service().logFor("PATCH", u"/api/orders/d-1/delivery"_s);
        QCOMPARE(m_said.value(0), pickAll());
        if (body.isEmpty()) {
            QCOMPARE(m_said.size(), 1);
            QVERIFY(sent.isEmpty());
            return;
        }
        QCOMPARE(m_said.mid(1), QStringList{u"toast Доставка в пути"_s});
        QCOMPARE(sent.size(), 1);
        // Compared as JSON, so key order does not matter but extra keys do: for "Без курьера" the
        // body must lack courierId altogether, not carry it as null.
        QVERIFY(sent[0].json() == Json::parse(body.toStdString()));
        QCOMPARE(loads(), 1);
        // The reload brings the courier by name.
        const Json row = delivery(u"d-1"_s);
        QCOMPARE(json::toText(row.value("deliveryStatus", Json())), u"on_the_way"_s);
        // The name is null exactly when no courier was picked; a key missing from the row reads as
        // null too.
        QCOMPARE(row.value("courierName", Json()).is_null(), !pick.startsWith(u"Рустам"_s));
    }

    // A device that never held the roster waits for it, and two quick taps
    // share the one request; later the picker opens with the copy held
    // while a refresh runs behind it.
    void rosterFetchedOnce()
    {
        open({storedDelivery("d-1", 301, "new", 7'000'000, 0)});
        // The sync in open() may have brought the roster already; forgetting it puts the device
        // back to having none.
        store().lists().forget(u"roster"_s);
        // The answer is held until releaseHeld(), which gives the test a moment in which the
        // request is out and the roster is not there yet.
        service().script("GET", kRosterPath, {.times = 1, .applyFirst = true, .held = true});
        // Both tasks are kept in locals and run side by side. The moves object itself is a
        // temporary that is gone after the statement, so a running move must not rely on it.
        auto first = DeliveryMoves(*m_board).sendOut(delivery(u"d-1"_s));
        auto second = DeliveryMoves(*m_board).sendOut(delivery(u"d-1"_s));
        QTRY_COMPARE(service().count("GET", kRosterPath), 1);
        QVERIFY(m_said.isEmpty()); // no picker before the roster
        QCOMPARE(service().releaseHeld(), 1);
        // Both waiting moves go on from the one answer, each opening its own picker. No option is
        // set, so both end there.
        QTRY_COMPARE(m_said.size(), 2);
        QCOMPARE(m_said, (QStringList{pickAll(), pickAll()}));
        QCOMPARE(service().count("GET", kRosterPath), 1);

        m_said.clear();
        service().script("GET", kRosterPath, {.times = 1, .applyFirst = true, .held = true});
        // The refresh is held again, so this call can only end if the picker does not wait for it.
        velktest::runToEnd([&] { return DeliveryMoves(*m_board).sendOut(delivery(u"d-1"_s)); });
        QCOMPARE(m_said, QStringList{pickAll()});
        // The log was not cleared since open(), so 2 is the first fetch plus this refresh.
        QTRY_COMPARE(service().count("GET", kRosterPath), 2);
        QCOMPARE(service().releaseHeld(), 1);
    }

    // Without a roster from the service and none held, only "Без курьера"
    // is offered, and the delivery still goes out.
    void rosterUnreachable()
    {
        open({storedDelivery("d-1", 301, "new", 7'000'000, 0)});
        store().lists().forget(u"roster"_s);
        // With the held copy forgotten and the service answering 503, there is no roster from
        // either source. The move shows no error for it and carries on with the one option left.
        service().script("GET", kRosterPath, {.status = 503, .body = R"({"message":"нет"})"});
        m_pick = u"Без курьера"_s;
        velktest::runToEnd([&] { return DeliveryMoves(*m_board).sendOut(delivery(u"d-1"_s)); });
        QCOMPARE(m_said, (QStringList{u"pick Курьер: Без курьера"_s, u"toast Доставка в пути"_s}));
        QCOMPARE(service().count("PATCH", u"/api/orders/d-1/delivery"_s), 1);
    }

    // "Доставлено" asks nothing. A refusal shows the service's text and
    // reloads nothing; no answer says so and queues nothing.
    void delivered_data()
    {
        QTest::addColumn<QString>("answer"); // "ok", "refused", "none"
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<int>("reloads");
        QTest::newRow("taken") << u"ok"_s << QStringList{u"toast Доставлено"_s} << 1;
        QTest::newRow("refused") << u"refused"_s << QStringList{u"! Доставка уже закрыта"_s} << 0;
        // The body is an empty object, so there is no text to show and the message is made from
        // the status code instead.
        QTest::newRow("refused without text") << u"409"_s << QStringList{u"! Ошибка сервера (409)"_s} << 0;
        QTest::newRow("no answer") << u"none"_s << QStringList{u"! Нет связи с сервером"_s} << 0;
    }

    void delivered()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, said);
        QFETCH(int, reloads);
        open({storedDelivery("d-2", 302, "on_the_way", 3'200'000, 0)});
        const QString path = u"/api/orders/d-2/delivery"_s;
        if (answer == u"refused")
            service().script("PATCH", path, {.status = 409, .body = R"({"message":"Доставка уже закрыта"})"});
        else if (answer == u"409")
            service().script("PATCH", path, {.status = 409, .body = "{}"});
        else if (answer == u"none")
            service().script("PATCH", path, {.drop = true});
        velktest::runToEnd([&] { return DeliveryMoves(*m_board).delivered(delivery(u"d-2"_s)); });
        QCOMPARE(m_said, said);
        QCOMPARE(loads(), reloads);
        // Holds for the dropped connection as well: the move is not kept for later, and the single
        // request below shows it was not repeated either.
        QVERIFY(store().outbox().entries().isEmpty());
        const QList<standin::Request> sent = service().logFor("PATCH", path);
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent[0].json() == (Json{{"userId", "u-cashier"}, {"status", "delivered"}}));
    }

    // The payment is for the total less what was paid ahead, checked
    // against the right first; a delivered, unpaid delivery pays too.
    void pay_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("no right") << false << QStringList{u"! У вашей роли нет прав на приём оплаты"_s};
        // 7 000 000 in total less 2 000 000 prepaid leaves 5 000 000 due, in hundredths. In the
        // row above no "pay" entry appears, so without the right the payment dialog is not even
        // opened.
        QTest::newRow("paid") << true << QStringList{u"pay 5000000 UZS"_s, u"sound"_s, u"toast Оплачено"_s};
    }

    void pay()
    {
        QFETCH(bool, right);
        QFETCH(QStringList, said);
        // Replaces the whole list of permissions, leaving one that does not cover payments.
        if (!right)
            m_user.permissions = {u"shift.manage"_s};
        open({storedDelivery("d-3", 303, "delivered", 7'000'000, 2'000'000)});
        // The cash matches the amount due exactly, so there is no change.
        m_payment = PaymentResult{.change = 0,
                                  .payments = Json::array({{{"method", "cash"}, {"amount", 5'000'000}}})};
        velktest::runToEnd([&] { return DeliveryMoves(*m_board).pay(delivery(u"d-3"_s)); });
        QCOMPARE(m_said, said);
        QCOMPARE(service().count("POST", u"/api/orders/d-3/pay"_s), right ? 1 : 0);
        // Delivered and paid, it leaves the list.
        QCOMPARE(delivery(u"d-3"_s).is_null(), right);
    }

    // The question names the trimmed guest, or none, and the prepayment to
    // give back; "Оставить банкет" sends nothing; the cancel names no user,
    // and the cancelled banquet leaves the list.
    void cancelBanquet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("prepaid");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("asked");
        // The seam writes the two button labels last, so each expected question ends with them.
        const QString keep = u" | Отменить банкет | Оставить банкет"_s;
        QTest::newRow("named, nothing paid")
            << u"  Фарход  "_s << qint64(0) << true
            << u"ask Отменить банкет «Фарход»? | Бронь и предзаказ будут отменены."_s + keep;
        // A name of blanks drops the quoted part of the question. The prepaid 250 000 hundredths
        // read as 2 500 UZS, and the message then speaks of returning the money instead of the
        // pre-order.
        QTest::newRow("blank name, prepaid")
            << u"   "_s << qint64(250'000) << true
            << u"ask Отменить банкет? | По банкету внесена предоплата 2 500 UZS. Верните её гостю отдельно "
               "(изъятие из кассы)."_s +
                   keep;
        QTest::newRow("kept") << u"Фарход"_s << qint64(0) << false
                              << u"ask Отменить банкет «Фарход»? | Бронь и предзаказ будут отменены."_s +
                                     keep;
    }

    void cancelBanquet()
    {
        QFETCH(QString, name);
        QFETCH(qint64, prepaid);
        QFETCH(bool, confirm);
        QFETCH(QString, asked);
        open({}, {storedBanquet("res-b", name.toStdString(), prepaid)});
        m_confirm = confirm;
        velktest::runToEnd([&] { return BanquetMoves(*m_board).cancel(banquet(u"res-b"_s)); });
        QCOMPARE(m_said.value(0), asked);
        const QList<standin::Request> sent = service().logFor("PATCH", u"/api/reservations/res-b"_s);
        if (!confirm) {
            // The question is the only entry: declining brings no toast, no request, and the
            // banquet stays on the board.
            QCOMPARE(m_said.size(), 1);
            QVERIFY(sent.isEmpty());
            QVERIFY(!banquet(u"res-b"_s).is_null());
            return;
        }
        QCOMPARE(m_said.mid(1), QStringList{u"toast Банкет отменён"_s});
        QCOMPARE(sent.size(), 1);
        // The whole body is compared, so a userId like the one deliveries send would fail here.
        QVERIFY(sent[0].json() == (Json{{"status", "cancelled"}}));
        QVERIFY(banquet(u"res-b"_s).is_null());
        QVERIFY(store().outbox().entries().isEmpty());
    }

    // The open move hands the record over; the board sends nothing.
    void openBanquet()
    {
        open({}, {storedBanquet("res-b", "Фарход", 0)});
        // A plain call, not run to its end like the others: the record reaches handBanquet before
        // open() returns.
        BanquetMoves(*m_board).open(banquet(u"res-b"_s));
        QCOMPARE(m_said, QStringList{u"banquet res-b"_s});
        QCOMPARE(service().count("PATCH", u"/api/reservations/res-b"_s), 0);
    }
};

VELK_TEST(BoardListMovesTest)
#include "board_list_moves_test.moc"
