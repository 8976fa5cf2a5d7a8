#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

namespace {

const QString kKitchen = u"kitchen display"_s;

// Quantity and price are fixed, so two lines at 100 make the order's total of 200.
Json line(const std::string &id, const std::string &productId)
{
    return {{"id", id}, {"productId", productId}, {"quantity", 1}, {"unitPrice", 100}, {"status", "new"}};
}

} // namespace

// The shipped client as the demo cook (PIN 3333), who lands on the kitchen
// display. An order comes to the service and its change event to the
// display; the cook taps its plov twice (cooking, then ready) and then its
// header: every dish is ready at the service, each change its own request
// with its outbox entry's clientUuid.
class KitchenDisplayRoadTest : public QObject
{
    Q_OBJECT

private:
    // Declared before the client, so it is destroyed after it.
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    QList<standin::Request> statusRequests() const
    {
        return m_service.logFor("POST", u"/api/orders/ord-road/items/status"_s);
    }

    // Points into the service's live state, so adding to or replacing the orders can leave it
    // dangling; null when the order is not there.
    const Json *roadOrder()
    {
        for (const Json &order : m_service.state()["orders"])
            if (order.value("id", std::string()) == "ord-road")
                return &order;
        return nullptr;
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    // Runs after a failed check too, which leaves the test function early.
    void cleanup() { m_client.stop(); }

    void cookMarksAnOrderReady()
    {
        m_client.start(m_service);
        QTRY_VERIFY_WITH_TIMEOUT(m_client.shows(u"PairingScreen"_s), 30000);
        m_client.pairWith(u"482913"_s);
        QTRY_VERIFY_WITH_TIMEOUT(m_client.drawn(u"LoginScreen"_s), 30000);
        m_client.typePin(u"3333"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(u"KdsScreen kds"_s), qPrintable(m_client.log()), 30000);
        // The change event needs a listener, so the order waits for the display's stream to open.
        QTRY_VERIFY2_WITH_TIMEOUT(m_service.openStreams(u"loc-center"_s) > 0, qPrintable(m_client.log()),
                                  30000);

        m_service.state()["orders"].push_back(
            {{"id", "ord-road"},
             {"locationId", "loc-center"},
             {"number", 77},
             {"status", "new"},
             {"paid", false},
             {"total", 200},
             {"tableId", nullptr},
             {"cashierId", "u-cashier"},
             {"createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
             {"lines", Json::array({line("ord-road-1", "p-plov"), line("ord-road-2", "p-samsa")})}});
        // Sent after the order is in the state, so a client that reads on this event finds it.
        m_service.pushEvent(u"loc-center"_s, "change");

        m_client.tapPlaced(u"77-ord-road-1"_s, kKitchen);
        // The second tap means "ready" only once the first has made the dish "in_progress", hence
        // the wait between them.
        QTRY_COMPARE_WITH_TIMEOUT(statusRequests().size(), 1, 30000);
        m_client.tapPlaced(u"77-ord-road-1"_s, kKitchen);
        QTRY_COMPARE_WITH_TIMEOUT(statusRequests().size(), 2, 30000);
        m_client.tapPlaced(u"77-header"_s, kKitchen);
        QTRY_COMPARE_WITH_TIMEOUT(statusRequests().size(), 3, 30000);

        const QList<standin::Request> sent = statusRequests();
        QStringList said;
        QSet<std::string> uuids;
        for (const standin::Request &request : sent) {
            const Json body = request.json();
            QStringList ids;
            for (const Json &id : body.value("itemIds", Json::array()))
                ids.append(QString::fromStdString(id.get<std::string>()));
            said.append(ids.join(u',') + u' ' + QString::fromStdString(body.value("status", std::string())));
            QVERIFY(!body.value("clientUuid", std::string()).empty());
            QVERIFY(!body.contains("userId"));
            uuids.insert(body.value("clientUuid", std::string()));
        }
        // The header's request names only ord-road-2, since ord-road-1 is ready already, and takes
        // it from "new" to "ready" in one step.
        QCOMPARE(said,
                 (QStringList{u"ord-road-1 in_progress"_s, u"ord-road-1 ready"_s, u"ord-road-2 ready"_s}));
        // A set drops duplicates, so three entries from three requests mean no clientUuid was used
        // twice.
        QCOMPARE(uuids.size(), 3);
        const Json *order = roadOrder();
        QVERIFY(order);
        for (const Json &dish : (*order)["lines"])
            QCOMPARE(dish.value("status", std::string()), "ready");
        QCOMPARE(order->value("status", std::string()), "ready");
    }
};

VELK_TEST(KitchenDisplayRoadTest)
#include "kitchen_display_road_test.moc"
