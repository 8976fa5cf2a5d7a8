#include "test_main.h"

#include "core/json.h"
#include "pos_client.h"
#include "standin.h"

#include <QSet>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

using standin::StandIn;

// The orders board in the shipped client against the demo stand-in with its
// tables' tabs open: the cashier (PIN 2222) opens it from the till's
// "Заказы" and finds the location's active orders counted on its first tab;
// a sale paid while the service is down waits on the board as "Продажа · Без
// стола" and leaves once the service is back; "Назад" returns to the till.
// The owner's "Доставки" on the office home opens the board on its
// deliveries tab. The board names its tabs (the open one in brackets) and
// its waiting and refused cards in the screen log.
class OrdersBoardRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;
    QSet<std::string> m_seeded; // the ids of the orders before the road

    static constexpr int kRefreshX = 1148; // the board's "Обновить"
    static constexpr int kRefreshY = 28;
    static constexpr int kPinRow = 282; // the PIN keypad's first row under the shift's note

    // The board's last line in the screen log; empty while it wrote none.
    QString board() const
    {
        const QString mark = u"velk.screen: orders board: "_s;
        const qsizetype at = m_client.log().lastIndexOf(mark);
        return at < 0 ? QString() : m_client.log().mid(at + mark.size()).section(u'\n', 0, 0).trimmed();
    }

    int newOrders()
    {
        int found = 0;
        for (const Json &order : m_service.state()["orders"])
            found += !m_seeded.contains(order.value("id", std::string()));
        return found;
    }

    // The demo location's orders neither completed, cancelled nor closed.
    int activeOrders()
    {
        int found = 0;
        for (const Json &order : m_service.state()["orders"]) {
            const std::string status = order.value("status", std::string());
            found += order.value("locationId", std::string()) == "loc-center" && status != "completed" &&
                     status != "cancelled" && status != "closed";
        }
        return found;
    }

    // The till's "Заказы", pressed until the board shows.
    void openBoardFromTill() { QVERIFY2(m_client.openOrdersBoard(), qPrintable(m_client.log())); }

    // The board's "Назад", until the till shows again.
    void backToTill()
    {
        m_client.clearLog();
        QVERIFY2(m_client.pressBackUntilShown(u"TillScreen till"_s), qPrintable(m_client.log()));
    }

    // "Латте" and "Самса", paid in cash: "КАССА" at the bar's end (pressed
    // until its dialog opens, as a toast may lie over it), then "Оплатить".
    void sellTwoProducts()
    {
        m_client.click(792, 175);
        m_client.click(1071, 175);
        m_client.clearLog();
        QVERIFY2(m_client.pressPayUntilShown(), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        m_client.click(639, 709);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Оплачено"_s), qPrintable(m_client.log()), 30000);
    }

private slots:
    void initTestCase()
    {
        m_service.addDemoTabs();
        for (const Json &order : m_service.state()["orders"])
            m_seeded.insert(order.value("id", std::string()));
        m_client.setUp(m_service);
    }

    void cleanup() { m_client.stop(); }

    void cashierAndOwnerOpenTheBoard()
    {
        const int active = activeOrders();
        QVERIFY(active > 0);
        m_client.openTillAsCashier(m_service);
        if (QTest::currentTestFailed())
            return;

        // The board lists the seeded orders on its first tab, nothing waiting.
        openBoardFromTill();
        const QString counted = u"[Заказы · %1] | "_s.arg(active);
        QTRY_VERIFY2_WITH_TIMEOUT(board().startsWith(counted), qPrintable(m_client.log()), 30000);
        QVERIFY2(board().endsWith(u"; pending: ; refused:"_s), qPrintable(board()));
        backToTill();

        // The service goes down: the sale is paid and waits on the board.
        m_service.setDown(true);
        sellTwoProducts();
        openBoardFromTill();
        QTRY_VERIFY2_WITH_TIMEOUT(board().contains(u"; pending: Продажа · Без стола; refused:"_s),
                                  qPrintable(m_client.log()), 30000);
        QCOMPARE(newOrders(), 0);

        // Back up, "Обновить" sends it and the board lets it go.
        m_service.setDown(false);
        const auto delivered = [this] { return board().endsWith(u"; pending: ; refused:"_s); };
        for (int tries = 0; tries < 15 && !delivered(); ++tries) {
            m_client.click(kRefreshX, kRefreshY);
            (void)QTest::qWaitFor(delivered, 2000);
        }
        QVERIFY2(delivered(), qPrintable(m_client.log()));
        QTRY_COMPARE_WITH_TIMEOUT(newOrders(), 1, 30000);
        backToTill();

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
        QTRY_VERIFY2_WITH_TIMEOUT(board().contains(u" | [Доставки"_s), qPrintable(m_client.log()), 30000);
    }
};

VELK_TEST(OrdersBoardRoadTest)
#include "orders_board_road_test.moc"
