#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kLevels = u"StockLevelsScreen stockLevelsScreen"_s;
const QString kHistory = u"StockMovementsScreen stockMovementsScreen"_s;
const QString kOrder = u"PurchaseOrderDetailScreen purchaseOrderDetailScreen"_s;

} // namespace

// The shipped client as the demo owner (PIN 1111) follows the flour back to
// where it came from: "Остатки", the flour's row, "Движение товара", "Всё
// время", the "Закупка №2" row of the order received in the demo data, the
// purchase order's page; then back to the history and back to the levels.
class StockHistoryRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    void back(const QString &to)
    {
        m_client.clearLog();
        QVERIFY2(m_client.pressBackUntilShown(to), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == to, qPrintable(m_client.log()), 30000);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerOpensTheFloursPurchaseFromItsHistory()
    {
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.openTile(u"остатки"_s, u"tileStockLevels"_s, kLevels);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"stock levels: list"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.tapOn(u"stockLevelsRows"_s, u"Мука пшеничная"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(u"stockActions"_s, u"stockAction_history"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        m_client.clearLog({u"places stockActions"_s});
        m_client.tapOn(u"stockActions"_s, u"stockAction_history"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == kHistory, qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"stock movements: history settled"_s),
                                  qPrintable(m_client.log()), 30000);

        // The order came in March: the month shown first holds it only
        // when the run is in March, all the time always does.
        m_client.clearLog({u"places stockMovementsScreen"_s});
        m_client.tapOn(u"stockMovementsScreen"_s, u"Всё время"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"stock movements: history settled"_s),
                                  qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"places stockMovementsRows"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        m_client.scrollUntilPlaced(u"stockMovementsRows"_s, u"Закупка №2"_s, 640, 500);
        m_client.clearLog({u"places stockMovementsRows"_s});
        m_client.tapOn(u"stockMovementsRows"_s, u"Закупка №2"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == kOrder, qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"purchase order: "_s) &&
                                      m_client.log().contains(u"Мука пшеничная · "_s),
                                  qPrintable(m_client.log()), 30000);

        back(kHistory);
        back(kLevels);
    }
};

VELK_TEST(StockHistoryRoadTest)
#include "stock_history_road_test.moc"
