#include "test_main.h"

#include "pos_client.h"
#include "service_requests.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

// The demo owner (PIN 1111) in the shipped client: the till shows the seeded
// lemonade stopped; "Стоп-лист" puts it back on sale, the service's list no
// longer holds it and the till offers it again.
class StopListRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    bool serviceStops(const std::string &productId)
    {
        const Json ids = m_service.state()["stopList"].value("loc-center", Json::array());
        return std::find(ids.begin(), ids.end(), Json(productId)) != ids.end();
    }

    // The log's end, where a failure shows what the client said last.
    QString tail() const { return m_client.log().right(900); }

    QString board() const { return m_client.lastSaid(u"till board"_s).value_or(QString()); }

    // The till board's search, then `text` typed into it.
    void findOnBoard(const QString &text)
    {
        m_client.tapPlaced(u"boardSearch"_s, u"board heading"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"boardSearchBack"_s, u"board heading"_s).has_value(),
                                  qPrintable(tail()), 30000);
        m_client.type(text);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerPutsTheLemonadeBackOnSale()
    {
        const QString lemonade = u"Лимонад классический"_s;
        QVERIFY(serviceStops("p-lemonade"));
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.clearLog();
        m_client.openDayAndEnter(u"TillScreen till"_s);
        findOnBoard(u"лимонад"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(board().contains(lemonade + u" (stopped)"_s), qPrintable(tail()), 30000);
        // The search closed, Esc leaves the till.
        m_client.tapPlaced(u"boardSearchBack"_s, u"board heading"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"boardSearch"_s, u"board heading"_s).has_value(),
                                  qPrintable(tail()), 30000);
        m_client.leaveTill();
        if (QTest::currentTestFailed())
            return;

        m_client.openTile(u"стоп"_s, u"tileStopList"_s, u"StopListScreen stopListScreen"_s);
        const QString stopped = lemonade + u" (stopped)"_s;
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(u"stopListView"_s, stopped).has_value(),
                                  qPrintable(tail()), 30000);
        QVERIFY2(m_client.lastSaid(u"places stopListView"_s)->startsWith(u"Сейчас в стоп-листе: 1@"_s),
                 qPrintable(tail()));
        m_client.tapOn(u"stopListView"_s, stopped);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"«Лимонад классический» снова в продаже"_s),
                                  qPrintable(tail()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(!serviceStops("p-lemonade"), qPrintable(requestsOf(m_service)), 30000);
        QVERIFY2(m_service.logFor("DELETE", u"/api/stop-list"_s).first().target ==
                     "/api/stop-list?locationId=loc-center&productId=p-lemonade&userId=u-owner",
                 qPrintable(requestsOf(m_service)));
        // Nothing stopped is left: the section is gone.
        QTRY_VERIFY2_WITH_TIMEOUT(
            !m_client.lastSaid(u"places stopListView"_s).value_or(stopped).contains(stopped) &&
                !m_client.lastSaid(u"places stopListView"_s)->contains(u"Сейчас в стоп-листе"_s),
            qPrintable(tail()), 30000);

        m_client.backToOfficeHome();
        m_client.enterTill();
        findOnBoard(u"лимонад"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(board().contains(lemonade) && !board().contains(stopped),
                                  qPrintable(tail()), 30000);
    }
};

VELK_TEST(StopListRoadTest)

#include "stop_list_road_test.moc"
