#include "test_main.h"

#include "core/json.h"
#include "pos_client.h"
#include "printer_sink.h"
#include "standin.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

using standin::StandIn;

// The demo cashier's sale in the shipped client: PIN 2222, "Заказы", two
// products, paid in cash with the cash shift opened on the keypad; the
// receipt reaches the printer and the service records the sale once under
// the till's clientUuid. With the service down the sale is paid all the
// same, and reaches the service once after the client is killed and started
// again.
class SaleRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;
    standin::PrinterSink m_printer;
    QSet<std::string> m_seeded; // the ids of the orders the seed holds

    QList<Json> newOrders()
    {
        QList<Json> out;
        for (const Json &order : m_service.state()["orders"]) {
            if (!m_seeded.contains(order.value("id", std::string())))
                out.append(order);
        }
        return out;
    }

    int ordersWith(const std::string &clientUuid)
    {
        int found = 0;
        for (const Json &order : m_service.state()["orders"])
            found += order.value("clientUuid", std::string()) == clientUuid;
        return found;
    }

    // "КАССА" at the bar's end, then "Оплатить" in the payment dialog, cash
    // and the exact amount being what it starts with.
    void payInCash()
    {
        // The last sale's toast lies over "КАССА" for a while: it is pressed
        // until the dialog opens.
        m_client.clearLog();
        QVERIFY2(m_client.pressPayUntilShown(), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(QStringLiteral("ModalRoute")), qPrintable(m_client.log()),
                                  30000);
        m_client.clearLog();
        m_client.click(639, 709);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(QStringLiteral("Оплачено")), qPrintable(m_client.log()),
                                  30000);
    }

    // "Латте" and "Самса", the first and third tiles of the popular products.
    void addTwoProducts()
    {
        m_client.click(792, 175);
        m_client.click(1071, 175);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_printer.isListening());
        for (const Json &order : m_service.state()["orders"])
            m_seeded.insert(order.value("id", std::string()));
        m_client.setUp(m_service);
    }

    void cleanup() { m_client.stop(); }

    void cashSaleOnlineAndOffline()
    {
        // The receipt printer on the network: the sink, in the client's
        // preferences before its first start.
        m_client.presetPrinter(m_printer.port());

        // The cashier came to work: clocked in at the service.
        m_service.state()["store"]["org"]["attendance"].push_back(
            {{"id", "att-sale-road"},
             {"userId", "u-cashier"},
             {"locationId", "loc-center"},
             {"clockedInAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
             {"clockedOutAt", nullptr}});

        m_client.openOfficeHome(m_service, QStringLiteral("2222"));
        if (QTest::currentTestFailed())
            return;
        // No cash shift yet: "Заказы" first asks the cash in the drawer to
        // open it (100 on the keypad and "Готово"); the cashier is clocked
        // in, so the till follows.
        m_client.clearLog();
        m_client.tapPlaced(QStringLiteral("cabinetOrders"));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(QStringLiteral("ModalRoute")), qPrintable(m_client.log()),
                                  30000);
        m_client.typeOnKeypad(QStringLiteral("100"));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("TillScreen till")),
                                  qPrintable(m_client.log()), 30000);
        addTwoProducts();
        payInCash();

        QTRY_COMPARE_WITH_TIMEOUT(m_printer.jobs().size(), 1, 30000);
        const QString paper = m_printer.paper().texts().join(u'\n');
        QVERIFY2(paper.contains(QStringLiteral("Латте")) && paper.contains(QStringLiteral("Самса")),
                 qPrintable(paper));
        QTRY_COMPARE_WITH_TIMEOUT(newOrders().size(), 1, 30000);
        const Json online = newOrders().first();
        const std::string onlineUuid = online.value("clientUuid", std::string());
        QVERIFY(!onlineUuid.empty());
        QCOMPARE(ordersWith(onlineUuid), 1);
        QCOMPARE(online.value("cashierId", std::string()), std::string("u-cashier"));
        QCOMPARE(online.value("lines", Json::array()).size(), size_t(2));
        const Json payments = online.value("payments", Json::array());
        QCOMPARE(payments.size(), size_t(1));
        QCOMPARE(payments[0].value("method", std::string()), std::string("cash"));
        QCOMPARE(payments[0].value("amount", qint64(0)), qint64(3700000));

        // The service goes down: the sale is paid and kept on the device.
        m_service.setDown(true);
        addTwoProducts();
        payInCash();
        m_client.kill();
        QCOMPARE(newOrders().size(), 1);

        // Back up, the client started again sends it once.
        m_service.setDown(false);
        m_client.start(m_service);
        QTRY_COMPARE_WITH_TIMEOUT(newOrders().size(), 2, 60000);
        for (const Json &order : newOrders()) {
            const std::string uuid = order.value("clientUuid", std::string());
            QVERIFY(!uuid.empty());
            QCOMPARE(ordersWith(uuid), 1);
        }
    }
};

VELK_TEST(SaleRoadTest)
#include "sale_road_test.moc"
