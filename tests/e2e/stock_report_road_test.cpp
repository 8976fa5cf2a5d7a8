#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The shipped client as the demo owner (PIN 1111): "Отчёты" of the office
// home, "7 дней", the tab "Склад", then "Мука пшеничная" (received in the
// seed) of the period's movement: its movement page asks for the report's
// week; "Назад" returns to the stock tab as it was.
class StockReportRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // Clicks each of `xs` on the line `y` in turn until the client's log
    // holds `text`: the chip or tab whose width the fonts decide.
    void clickUntilLogged(const QList<int> &xs, int y, const QString &text)
    {
        for (int round = 0; round < 2 && !m_client.log().contains(text); ++round) {
            for (int x : xs) {
                m_client.click(x, y);
                if (QTest::qWaitFor([&] { return m_client.log().contains(text); }, 3000))
                    break;
            }
        }
        QVERIFY2(m_client.log().contains(text), qPrintable(text + u"\n"_s + m_client.log()));
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerOpensAnItemOfTheWeek()
    {
        const QString path = u"/api/pos/loc-center/reports"_s;
        const QString movements = u"/api/pos/loc-center/stock/movements"_s;
        m_client.openReports(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        // "7 дней", the third chip; then "Склад", the eighth tab.
        clickUntilLogged({278, 268, 290}, 105, u"reports: Продажи, 7 дней: "_s);
        clickUntilLogged({725, 712, 738}, 73, u"reports: Склад, 7 дней: "_s);
        if (QTest::currentTestFailed())
            return;
        const standin::Request report = m_service.logFor("GET", path).last();

        m_client.tapOn(u"reportRows"_s, u"Мука пшеничная"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen().startsWith(u"StockMovementsScreen"_s),
                                  qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_service.count("GET", movements) > 0, qPrintable(m_client.log()), 30000);
        const standin::Request asked = m_service.logFor("GET", movements).last();
        QCOMPARE(asked.queryValue(u"productId"_s), u"st-flour"_s);
        QCOMPARE(asked.queryValue(u"from"_s), report.queryValue(u"from"_s));
        QCOMPARE(asked.queryValue(u"to"_s), report.queryValue(u"to"_s));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"stock movements: history settled"_s),
                                  qPrintable(m_client.log()), 30000);

        // Back: the reports page with the stock tab, not asked again.
        const int reports = m_service.count("GET", path);
        const QString page = u"ReportsScreen reportsScreen"_s;
        for (int tries = 0; tries < 5 && m_client.lastScreen() != page; ++tries) {
            m_client.tapBack();
            (void)QTest::qWaitFor([&] { return m_client.lastScreen() == page; }, 5000);
        }
        QCOMPARE(m_client.lastScreen(), page);
        QCOMPARE(m_service.count("GET", path), reports);
        QVERIFY2(m_client.lastSaid(u"reports"_s).value_or(QString()).startsWith(u"Склад, 7 дней: "_s),
                 qPrintable(m_client.log()));
    }
};

VELK_TEST(StockReportRoadTest)
#include "stock_report_road_test.moc"
