#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The shipped client as the demo owner (PIN 1111), the day already open:
// "Латте" (28 000) sold at the till with the staff discount "Сотрудник"
// (20 %) and paid in cash; then "Отчёты" of the office home, its tab
// "Скидки": one discounted check of 5 600.
class ReportDiscountsRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void staffDiscountReachesTheDiscountsTab()
    {
        PosClient::openDayOnService(m_service, "u-owner");
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.enterTill();
        // The first tile of the popular products, "Латте".
        m_client.click(792, 175);
        m_client.openChooserOffering(u"discountPreset-dp-staff"_s);
        if (QTest::currentTestFailed())
            return;
        const QPoint chip = *m_client.placed(u"discountPreset-dp-staff"_s, u"discount chooser"_s);
        m_client.clearLog();
        m_client.click(chip.x(), chip.y());
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"TillScreen till"_s, qPrintable(m_client.log()),
                                  30000);
        m_client.payInCash();
        if (QTest::currentTestFailed())
            return;
        m_client.leaveTill();

        m_client.openTile(u"отчёт"_s, u"tileReports"_s, u"ReportsScreen reportsScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"reports: Продажи, Сегодня: Выручка="_s),
                                  qPrintable(m_client.log()), 30000);
        // "Скидки", the sixth title of the tab bar under the app bar.
        const QString discounts =
            u"reports: Скидки, Сегодня: Скидок на сумму=5 600 UZS; Чеков со скидкой=1"_s;
        for (int tries = 0; tries < 5 && !m_client.log().contains(discounts); ++tries) {
            m_client.click(493, 73);
            (void)QTest::qWaitFor([&] { return m_client.log().contains(discounts); }, 6000);
        }
        QVERIFY2(m_client.log().contains(discounts), qPrintable(m_client.log()));
    }
};

VELK_TEST(ReportDiscountsRoadTest)
#include "report_discounts_road_test.moc"
