#include "test_main.h"

#include "core/http/http.h"
#include "core/numbers/format.h"
#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

// The dashboard and the cash flow of yesterday in the shipped client: the
// demo owner (PIN 1111) opens "Дашборд" from the office home, picks "Вчера"
// and reads the past shift's paid total as the revenue, goes on to all the
// reports and back, back again to the home, then opens "Движение денег",
// picks "Вчера" and reads the same total as the money in.
class FiguresRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup()
    {
        m_client.stop();
        velkHttp().identity().setToken(std::nullopt);
    }

    void ownerReadsYesterdayOnBothPages()
    {
        // The past shift lies on yesterday's business day (UTC+5); the till
        // stands in that zone too.
        m_client.setEnvironment(u"TZ"_s, u"Asia/Tashkent"_s);
        m_service.addPastShift();
        qint64 paid = 0;
        for (const standin::Json &order : m_service.state()["orders"]) {
            if (order.value("shiftId", std::string()) == "shift-past-1")
                for (const standin::Json &payment : order.value("payments", standin::Json::array()))
                    paid += payment.value("amount", qint64(0));
        }
        QVERIFY(paid > 0);
        const QString total = formatMoney(paid) + u" UZS"_s;

        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.openTile(u"дашборд"_s, u"tileDashboard"_s, u"DashboardScreen dashboardScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"dashboard: today"_s), qPrintable(m_client.log()),
                                  30000);
        const QString dashboard = u"dashboard: yesterday Выручка="_s + total;
        for (int tries = 0; tries < 5 && !m_client.log().contains(dashboard); ++tries) {
            m_client.tapOn(u"dashboardScreen"_s, u"Вчера"_s);
            (void)QTest::qWaitFor([&] { return m_client.log().contains(dashboard); }, 6000);
        }
        QVERIFY2(m_client.log().contains(dashboard), qPrintable(dashboard + u"\n"_s + m_client.log()));

        // "Все отчёты" in the footer: the reports open on today.
        m_client.clearLog({u"places dashboardScreen"_s});
        for (int tries = 0; tries < 5 && !m_client.shows(u"ReportsScreen reportsScreen"_s); ++tries) {
            m_client.tapOn(u"dashboardScreen"_s, u"dashboardAllReports"_s);
            (void)QTest::qWaitFor([&] { return m_client.shows(u"ReportsScreen reportsScreen"_s); }, 6000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"reports: Продажи, Сегодня"_s),
                                  qPrintable(m_client.log()), 30000);
        // Back on the dashboard, which asks nothing again; back to the home.
        const int asked = m_service.count("GET", u"/api/pos/loc-center/dashboard"_s);
        m_client.clearLog();
        QVERIFY2(m_client.pressBackUntilShown(u"DashboardScreen dashboardScreen"_s),
                 qPrintable(m_client.log()));
        m_client.backToOfficeHome();
        QCOMPARE(m_service.count("GET", u"/api/pos/loc-center/dashboard"_s), asked);

        m_client.openTile(u"движение"_s, u"tileCashFlow"_s, u"CashFlowScreen cashFlowScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"cash flow: week"_s), qPrintable(m_client.log()),
                                  30000);
        const QString cashFlow = u"cash flow: yesterday Поступления="_s + total;
        for (int tries = 0; tries < 5 && !m_client.log().contains(cashFlow); ++tries) {
            m_client.tapOn(u"cashFlowScreen"_s, u"Вчера"_s);
            (void)QTest::qWaitFor([&] { return m_client.log().contains(cashFlow); }, 6000);
        }
        QVERIFY2(m_client.log().contains(cashFlow), qPrintable(cashFlow + u"\n"_s + m_client.log()));
    }
};

VELK_TEST(FiguresRoadTest)
#include "figures_road_test.moc"
