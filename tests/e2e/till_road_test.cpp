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
        // No cash shift yet: "Заказы" asks the opening cash, then to clock
        // in; clocked in, "Заказы" again opens the till.
        m_client.openDayAndEnter(QStringLiteral("TillScreen till"));
        QCOMPARE(m_service.count("POST", QStringLiteral("/api/shifts")), 1);
        QCOMPARE(m_service.count("POST", QStringLiteral("/api/staff/clock-in")), 1);
    }
};

VELK_TEST(TillRoadTest)
#include "till_road_test.moc"
