#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using standin::StandIn;

// The demo cashier's way to the till in the shipped client: the PIN lands on
// the office page, whose orders button opens the till.
class TillRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void cashierOpensTheTill()
    {
        m_client.openOfficeHome(m_service, QStringLiteral("2222"));
        if (QTest::currentTestFailed())
            return;
        // "Заказы", the first button at the footer's start.
        m_client.click(61, 767);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("TillScreen till")),
                                  qPrintable(m_client.log()), 30000);
    }
};

VELK_TEST(TillRoadTest)
#include "till_road_test.moc"
