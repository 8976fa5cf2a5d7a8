#include "test_main.h"

#include "counter_orders.h"
#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

namespace {

const QString kPickup = u"pickupScreen"_s;

} // namespace

// The shipped client as the demo owner: "Выдача заказов" on the office
// home; a counter order turned ready at the service, with a change event,
// moves to the ready half; a tap hands it out ("completed" reaches the
// service with its outbox entry's clientUuid), "Вернуть" sends "ready";
// "Табло для гостей" shows the board and its close button comes back.
class PickupRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    QList<standin::Request> statusRequests() const
    {
        return m_service.logFor("POST", u"/api/orders/ord-pickup/status"_s);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerHandsAnOrderOutAndTakesItBack()
    {
        placeCounterOrder(m_service, "ord-pickup", 64, "in_progress", true);
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.searchTiles(u"выдача"_s, u"tilePickup"_s);
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(u"tilePickup"_s, u"PickupScreen pickupScreen"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(kPickup, u"pickupCooking_064"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_service.openStreams(u"loc-center"_s) > 0, qPrintable(m_client.log()),
                                  30000);

        standInOrder(m_service, "ord-pickup")->operator[]("status") = "ready";
        m_service.pushEvent(u"loc-center"_s, "change");
        m_client.tapOn(kPickup, u"pickupReady_064"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"№ 064 выдан"_s), qPrintable(m_client.log()), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(statusRequests().size(), 1, 30000);
        const Json handedOut = statusRequests().first().json();
        QCOMPARE(handedOut.value("status", std::string()), "completed");
        QVERIFY(!handedOut.value("clientUuid", std::string()).empty());
        QCOMPARE(handedOut.value("userId", std::string()), "u-owner");

        m_client.tapOn(kPickup, u"Вернуть"_s);
        QTRY_COMPARE_WITH_TIMEOUT(statusRequests().size(), 2, 30000);
        const Json takenBack = statusRequests().last().json();
        QCOMPARE(takenBack.value("status", std::string()), "ready");
        QVERIFY(takenBack.value("clientUuid", std::string()) != handedOut.value("clientUuid", std::string()));
        QCOMPARE(standInOrder(m_service, "ord-pickup")->value("status", std::string()), "ready");

        // The screen said where its buttons stand before and says it again
        // only when they move.
        m_client.clearLog({u"places "_s + kPickup});
        m_client.tapOn(kPickup, u"pickupBoardMode"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"pickup: board"_s), qPrintable(m_client.log()),
                                  30000);
        m_client.tapOn(kPickup, u"pickupBoardClose"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"pickup: hand-out"_s), qPrintable(m_client.log()),
                                  30000);
    }
};

VELK_TEST(PickupRoadTest)
#include "pickup_road_test.moc"
