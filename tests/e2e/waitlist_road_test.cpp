#include "test_main.h"

#include "pos_client.h"
#include "service_requests.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

// The demo owner (PIN 1111) in the shipped client: "Очередь на вход", a
// party of three added by name, then "Посадить" on its card: the service
// holds the party seated.
class WaitlistRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // The log's end, where a failure shows what the client said last.
    QString tail() const { return m_client.log().right(900); }

    // The service's queue entry of that guest; null while there is none.
    Json entryOf(const std::string &guest)
    {
        for (const Json &entry : m_service.state().value("waitlist", Json::array())) {
            if (entry.value("guestName", Json()) == Json(guest))
                return entry;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerQueuesAPartyOfThreeAndSeatsIt()
    {
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.openTile(u"очередь"_s, u"tileWaitlist"_s, u"WaitlistScreen waitlistScreen"_s);
        m_client.tapPlaced(u"waitlistAdd"_s, u"waitlist"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.drawn(u"ModalRoute"_s) &&
                m_client.placedOn(u"waitlistEntryForm"_s, u"waitlistName"_s).has_value(),
            qPrintable(tail()), 30000);
        // The name field holds the keyboard as the form opens.
        m_client.type(u"Rustam"_s);
        m_client.tapOn(u"waitlistEntryForm"_s, u"waitlistPlus"_s);
        m_client.tapOn(u"waitlistEntryForm"_s, u"Добавить"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(!entryOf("Rustam").is_null(), qPrintable(requestsOf(m_service)), 30000);
        const Json added = entryOf("Rustam");
        QVERIFY2(added.value("guests", 0) == 3, added.dump().c_str());
        QVERIFY2(added.value("status", "") == "waiting", added.dump().c_str());
        QVERIFY2(added.value("guestPhone", Json(0)).is_null(), added.dump().c_str());

        const QString seat = u"waitlistSeat-"_s + QString::fromStdString(added.value("id", ""));
        // The form closed, the queue reloaded shows the party's card.
        m_client.tapPlaced(seat, u"waitlist"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(entryOf("Rustam").value("status", "") == "seated",
                                  qPrintable(requestsOf(m_service)), 30000);
        // Seated, the party leaves the queue on screen.
        QTRY_VERIFY2_WITH_TIMEOUT(!m_client.lastSaid(u"waitlist"_s).value_or(seat).contains(seat),
                                  qPrintable(tail()), 30000);
    }
};

VELK_TEST(WaitlistRoadTest)

#include "waitlist_road_test.moc"
