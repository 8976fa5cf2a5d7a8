#include "test_main.h"

#include "core/json.h"
#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

using standin::StandIn;

// The deliveries and banquets tabs in the shipped client against the
// stand-in's demo: the cashier opens "Заказы" on the till, turns to
// "Банкеты" and opens today's banquet, whose pre-order, guests and
// prepayment the till takes up and pays with the banquet's id; the owner
// opens "Доставки" from the office home, sends the new delivery out with the
// demo's courier and marks it delivered. The board says where its tabs and
// card buttons are ("board cards: boardTab2@x,y card:open:<id>@x,y").
class BoardListsRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service;
    PosClient m_client;

    static constexpr int kPaymentPayX = 639; // the payment dialog's "Оплатить"
    static constexpr int kPaymentPayY = 709;
    static constexpr int kPinRow = 282; // the PIN keypad's first row under the shift's note

    Json stored(const char *list, const std::string &id)
    {
        for (const Json &row : m_service.state()[list])
            if (row.value("id", std::string()) == id)
                return row;
        return Json::object();
    }

    // The order a till sent for the banquet; empty while none came.
    Json banquetOrder()
    {
        for (const Json &order : m_service.state()["orders"])
            if (order.value("banquetId", std::string()) == "res-banquet-today")
                return order;
        return Json::object();
    }

private slots:
    void initTestCase()
    {
        m_service.addDemoOrders();
        m_client.setUp(m_service);
    }

    void cleanup() { m_client.stop(); }

    void cashierOpensTheBanquetOwnerSendsADelivery()
    {
        m_client.openTillAsCashier(m_service);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(m_client.openOrdersBoard(), qPrintable(m_client.log()));
        m_client.tapPlaced(u"boardTab2"_s, u"board cards"_s);
        m_client.tapPlaced(u"card:open:res-banquet-today"_s, u"board cards"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"TillScreen till"_s, qPrintable(m_client.log()),
                                  30000);

        // The pre-order is the till's order: "КАССА", then cash for the rest.
        m_client.clearLog();
        QVERIFY2(m_client.pressPayUntilShown(), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        m_client.click(kPaymentPayX, kPaymentPayY);
        QTRY_VERIFY2_WITH_TIMEOUT(!banquetOrder().empty(), qPrintable(m_client.log()), 30000);
        const Json order = banquetOrder();
        QStringList lines;
        // The pre-order's lines; a promotion's gift the till adds of itself aside.
        for (const Json &line : order.value("lines", Json::array()))
            if (!line.contains("promotionId"))
                lines.append(QString::fromStdString(line.value("productId", std::string())) + u'×' +
                             QString::number(line.value("quantity", 0.0)));
        QVERIFY2(lines == (QStringList{u"p-plov×4"_s, u"p-tea×2"_s}), order.dump().c_str());
        QCOMPARE(order.value("guestCount", 0), 8);
        QCOMPARE(order.value("tableId", std::string()), "t-11");
        bool prepaid = false;
        for (const Json &payment : order.value("payments", Json::array()))
            prepaid = prepaid || (payment.value("method", std::string()) == "prepayment" &&
                                  payment.value("amount", qint64(0)) == 10'000'000);
        QVERIFY2(prepaid, order.dump().c_str());
        QVERIFY(stored("reservations", "res-banquet-today").value("orderId", Json()) ==
                order.value("id", Json()));

        // The owner, on the office home after the lock, opens "Доставки".
        m_client.clearLog();
        QVERIFY2(m_client.pressTillBackUntilShown(u"CabinetScreen officeHome"_s), qPrintable(m_client.log()));
        m_client.tapPlaced(u"cabinetLock"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"LoginScreen"_s), qPrintable(m_client.log()), 30000);
        m_client.typePin(u"1111"_s, kPinRow);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"CabinetScreen officeHome"_s,
                                  qPrintable(m_client.log()), 30000);
        QVERIFY2(m_client.pressPlacedUntilShown(u"tileDeliveries"_s, u"OrdersScreen ordersBoard"_s),
                 qPrintable(m_client.log()));
        m_client.tapPlaced(u"card:out:ord-kds-3"_s, u"board cards"_s);
        m_client.tapOn(u"optionChooser"_s, u"Рустам Курбанов"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stored("orders", "ord-kds-3").value("deliveryStatus", std::string()),
                                  "on_the_way", 30000);
        QCOMPARE(stored("orders", "ord-kds-3").value("courierId", std::string()), "u-courier");

        m_client.tapPlaced(u"card:delivered:ord-kds-3"_s, u"board cards"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stored("orders", "ord-kds-3").value("deliveryStatus", std::string()),
                                  "delivered", 30000);
    }
};

VELK_TEST(BoardListsRoadTest)
#include "board_lists_road_test.moc"
