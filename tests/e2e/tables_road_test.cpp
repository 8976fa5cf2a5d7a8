#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace velk;

using standin::StandIn;

// The demo waiter's way to a table in the shipped client: the PIN lands on
// the office page, whose "Столы" opens the tables screen on the main hall's
// plan (tables 1, 2 and 3 in a row, 3 booked for six).
class TablesRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    void openTables()
    {
        // The waiter's day is under way: the cash shift open, clocked in.
        PosClient::openDayOnService(m_service, "u-waiter");
        m_client.openOfficeHome(m_service, QStringLiteral("4444"));
        if (QTest::currentTestFailed())
            return;
        // "Заказы" leads the waiter to the tables; it shows once the menu
        // says the location serves tables, so it is pressed until the screen
        // opens.
        QVERIFY2(m_client.pressPlacedUntilShown(QStringLiteral("cabinetOrders"),
                                                QStringLiteral("TablesScreen tables")),
                 qPrintable(m_client.log()));
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup()
    {
        m_client.stop();
        m_service.setDown(false);
    }

    // Free table 2: the guests' keypad (cleared, 4, "Готово"), then the
    // till; back on the tables with the service down, "Гость пришёл" on
    // table 3's booking still seats the guests in the till.
    void waiterSeatsGuests()
    {
        openTables();
        if (QTest::currentTestFailed())
            return;
        m_client.seatFourAtTable2();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("TillScreen till")),
                                  qPrintable(m_client.log()), 30000);

        m_client.clearLog();
        m_client.tapTillBack();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("TablesScreen tables")),
                                  qPrintable(m_client.log()), 30000);
        m_service.setDown(true);
        m_client.clearLog();
        m_client.click(742, 227);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("ModalRoute")), qPrintable(m_client.log()),
                                  30000);
        m_client.click(473, 432);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("TillScreen till")),
                                  qPrintable(m_client.log()), 30000);
    }
};

VELK_TEST(TablesRoadTest)
#include "tables_road_test.moc"
