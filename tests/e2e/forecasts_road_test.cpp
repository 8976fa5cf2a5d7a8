#include "test_main.h"

#include "core/numbers/format.h"
#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

// The two forecasts in the shipped client as the demo owner (PIN 1111):
// "Прогноз продаж" from the office home, tomorrow's bar tapped: the hour
// chart is tomorrow's and tomorrow's row is the tinted one. Back home, "Что
// закупить", then part of two items' names typed into its search: only
// their rows stay, and the total is theirs.
class ForecastsRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // The purchase list's last line in the log: the names shown and the total.
    QString purchaseList() const { return m_client.lastSaid(u"purchase forecast"_s).value_or(QString()); }

private slots:
    void initTestCase() { m_client.setUp(m_service); }
    void cleanup() { m_client.stop(); }

    void ownerPicksTomorrowThenSearchesWhatToBuy()
    {
        // Past weeks of paid receipts to forecast from.
        m_service.addPastShift();
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.openTile(u"прогноз"_s, u"tileSalesForecast"_s, u"SalesForecastScreen salesForecastScreen"_s);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.placed(u"salesForecastDay1"_s, u"sales forecast days"_s).has_value(),
            qPrintable(m_client.log()), 30000);
        // Today is chosen at first.
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.lastSaid(u"sales forecast"_s).value_or(QString()).contains(u"tinted: Сегодня, "_s),
            qPrintable(m_client.log()), 30000);

        const auto tomorrowShown = [this] {
            const QString said = m_client.lastSaid(u"sales forecast"_s).value_or(QString());
            return said.contains(u"Загрузка по часам · Завтра, "_s) && said.contains(u"tinted: Завтра, "_s);
        };
        for (int tries = 0; tries < 5 && !tomorrowShown(); ++tries) {
            m_client.tapPlaced(u"salesForecastDay1"_s, u"sales forecast days"_s);
            (void)QTest::qWaitFor(tomorrowShown, 6000);
        }
        QVERIFY2(tomorrowShown(), qPrintable(m_client.log()));
        m_client.backToOfficeHome();

        m_client.openTile(u"закупить"_s, u"tileWhatToBuy"_s, u"ForecastScreen forecastScreen"_s);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2_WITH_TIMEOUT(purchaseList().contains(u"Молоко 3,2%"_s), qPrintable(m_client.log()),
                                  30000);
        QVERIFY2(purchaseList().contains(u"Рис девзира"_s), qPrintable(purchaseList()));

        // "ло" is in the milk's and the oil's names only. The seed's use a
        // day over 14 days of cover: 23 l of milk at 12 000 and 6.7 l of oil
        // at 22 000.
        const QString expected =
            u"Молоко 3,2% | Масло хлопковое ; Итого="_s + formatMoney(27'600'000 + 14'740'000);
        for (int tries = 0; tries < 4 && purchaseList() != expected; ++tries) {
            m_client.tapOn(u"forecastScreen"_s, u"forecastSearchText"_s);
            m_client.xdotool({u"key"_s, u"ctrl+a"_s, u"BackSpace"_s});
            m_client.xdotool({u"type"_s, u"--delay"_s, u"80"_s, u"ло"_s});
            (void)QTest::qWaitFor([&] { return purchaseList() == expected; }, 8000);
        }
        QCOMPARE(purchaseList(), expected);
    }
};

VELK_TEST(ForecastsRoadTest)
#include "forecasts_road_test.moc"
