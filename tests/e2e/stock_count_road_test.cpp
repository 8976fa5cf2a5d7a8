#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

double stockBalance(standin::StandIn &service, const char *productId)
{
    for (const standin::Json &item : service.state()["store"]["loc-center"]["stock"]) {
        if (item.value("id", std::string()) == productId)
            return item.value("balance", -1.0);
    }
    return -1;
}

} // namespace

// The shipped client as the demo owner (PIN 1111) counts the stock:
// "Инвентаризация" on the office home, "Начать инвентаризацию", three
// quantities typed into the sheet (one with a decimal comma), "Завершить"
// and its confirmation; the list then shows the count completed and the
// stand-in's balances are the quantities counted.
class StockCountRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerCountsThreeItemsAndCompletes()
    {
        const QString list = u"inventoryScreen"_s;
        const QString sheet = u"stockCountDetailScreen"_s;
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.openTile(u"инвентар"_s, u"tileStockCounts"_s, u"InventoryScreen inventoryScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"stock counts"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        // Places are said once a screen settles: the log is not cleared
        // before a tap on a place said earlier.
        m_client.tapOn(list, u"stockCountsAdd"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"StockCountDetailScreen stockCountDetailScreen"_s),
                                  qPrintable(m_client.log()), 30000);

        const std::pair<QString, QString> counted[] = {
            {u"Мука пшеничная"_s, u"7,5"_s}, {u"Сахар"_s, u"3"_s}, {u"Рис девзира"_s, u"12"_s}};
        // The sheet's one editor moves from line to line, named by the line
        // it serves: the digits go only once the tapped line holds the
        // keyboard, never into the line before.
        for (const auto &[item, quantity] : counted) {
            const QString line = item;
            m_client.typeIntoField([this, line] { return m_client.placedOn(u"stockCountLines"_s, line); },
                                   u"stockCount "_s + line, quantity);
        }
        m_client.tapOn(sheet, u"stockCountComplete"_s);
        m_client.tapOn(u"confirmBody"_s, u"Завершить"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"stock count: Завершена"_s),
                                  qPrintable(m_client.log()), 30000);

        const qsizetype lists = m_client.log().count(u"velk.screen: stock counts:"_s);
        m_client.tapOn(sheet, u"footerBack"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().count(u"velk.screen: stock counts:"_s) > lists,
                                  qPrintable(m_client.log()), 30000);
        const QString rows = *m_client.lastSaid(u"stock counts"_s);
        QVERIFY2(!rows.contains(u"Идёт"_s) && rows.count(u"Завершена"_s) == 2, qPrintable(rows));

        QCOMPARE(stockBalance(m_service, "st-flour"), 7.5);
        QCOMPARE(stockBalance(m_service, "st-sugar"), 3.0);
        QCOMPARE(stockBalance(m_service, "st-rice"), 12.0);
        QCOMPARE(stockBalance(m_service, "st-beef"), 15.75);
    }
};

VELK_TEST(StockCountRoadTest)
#include "stock_count_road_test.moc"
