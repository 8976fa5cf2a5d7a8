#include "test_main.h"

#include "core/json.h"
#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

using standin::StandIn;

// The order actions in the shipped client against the stand-in's demo
// orders: the cashier opens the board from the till's "Заказы", pays the
// unpaid counter order № 201 in cash (the service holds the payment, the row
// turns paid); on № 203 at table 2 "Дозаказать" opens the till; then hands
// out the paid ready № 202 (the service gets "completed" with the outbox
// entry's client id). The board names its rows and their places in the screen
// log ("201-unpaid@x,y"), the dialog its buttons.
class OrderActionsRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service;
    PosClient m_client;

    static constexpr int kPaymentPayX = 639; // the payment dialog's "Оплатить"
    static constexpr int kPaymentPayY = 709;

    Json order(const std::string &id)
    {
        for (const Json &row : m_service.state()["orders"])
            if (row.value("id", std::string()) == id)
                return row;
        return Json::object();
    }

    // The order's row where the board last placed it, then the button of
    // that caption of the dialog it opens.
    void chooseOnOrder(const QString &row, const QString &button)
    {
        m_client.tapPlaced(row, u"order rows"_s);
        m_client.clearLog();
        m_client.tapOn(u"orderSheet"_s, button);
    }

private slots:
    void initTestCase()
    {
        m_service.addDemoOrders();
        m_client.setUp(m_service);
    }

    void cleanup() { m_client.stop(); }

    void cashierPaysHandsOutAndAdds()
    {
        m_client.openTillAsCashier(m_service);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(m_client.openOrdersBoard(), qPrintable(m_client.log()));

        // № 201, unpaid at the counter: "Оплатить", then cash for the whole.
        chooseOnOrder(u"201-unpaid"_s, u"Оплатить"_s);
        // The payment dialog: a modal drawn after the order's dialog said
        // where its buttons were.
        const auto paymentShown = [this] {
            const QString log = m_client.log();
            return log.lastIndexOf(u"screen: ModalRoute"_s) > log.lastIndexOf(u"places orderSheet:"_s) &&
                   m_client.drawn(u"ModalRoute"_s);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(paymentShown(), qPrintable(m_client.log()), 30000);
        m_client.click(kPaymentPayX, kPaymentPayY);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Оплачено"_s), qPrintable(m_client.log()), 30000);
        const Json paid = order("ord-counter-1");
        QVERIFY2(paid.contains("paidAt") && !paid["paidAt"].is_null(), paid.dump().c_str());
        QCOMPARE(paid.value("payments", Json::array()).size(), size_t(1));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"201-paid"_s, u"order rows"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);

        // № 203 at table 2: "Дозаказать" opens the till over the board, and
        // its "Назад" leads back.
        chooseOnOrder(u"203-unpaid"_s, u"Дозаказать"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(u"TillScreen till"_s), qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"till bar: "_s), qPrintable(m_client.log()),
                                  30000);
        for (int tries = 0; tries < 15 && m_client.lastScreen() != u"OrdersScreen ordersBoard"_s; ++tries) {
            m_client.tapTillBack();
            (void)QTest::qWaitFor([this] { return m_client.lastScreen() == u"OrdersScreen ordersBoard"_s; },
                                  2000);
        }
        QCOMPARE(m_client.lastScreen(), u"OrdersScreen ordersBoard"_s);

        // № 202, paid and ready: handed out through the outbox.
        chooseOnOrder(u"202-paid"_s, u"Выдать заказ"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Заказ №202 выдан"_s), qPrintable(m_client.log()), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(order("ord-counter-2").value("status", std::string()), "completed", 30000);
        const QList<standin::Request> status =
            m_service.logFor("POST", u"/api/orders/ord-counter-2/status"_s);
        QCOMPARE(status.size(), 1);
        QCOMPARE(status[0].json().value("status", std::string()), "completed");
        QVERIFY(!status[0].json().value("clientUuid", std::string()).empty());
    }
};

VELK_TEST(OrderActionsRoadTest)
#include "order_actions_road_test.moc"
