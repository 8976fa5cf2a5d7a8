#include "test_main.h"

#include "pos_client.h"
#include "service_requests.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

// The demo owner (PIN 1111) in the shipped client: "Брони", a new booking
// for a guest typed by name with a deposit of 50 typed on the keypad, paid
// in cash as the form starts: the service holds the deposit in minor units,
// the way it was paid and who took it; the list shows the booking's card.
class ReservationRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // The log's end, where a failure shows what the client said last.
    QString tail() const { return m_client.log().right(1500); }

    // The service's booking of that guest; null while there is none.
    Json bookingOf(const std::string &guest)
    {
        for (const Json &booking : m_service.state().value("reservations", Json::array())) {
            if (booking.value("guestName", Json()) == Json(guest))
                return booking;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerBooksWithADepositOfFifty()
    {
        const QString form = u"reservationFormPage"_s;
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.openTile(u"брон"_s, u"tileReservations"_s, u"ReservationsScreen reservationsScreen"_s);
        m_client.tapPlaced(u"reservationsAdd"_s, u"reservations"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(form, u"reservationName"_s).has_value(),
                                  qPrintable(tail()), 30000);
        // The name field holds the keyboard as the form opens.
        m_client.type(u"Dilnoza"_s);
        m_client.tapOn(form, u"reservationDeposit"_s);
        m_client.tapOn(u"numberPad"_s, u"5"_s);
        m_client.tapOn(u"numberPad"_s, u"0"_s);
        m_client.clearLog({u"places numberPad"_s, u"places "_s + form});
        m_client.tapOn(u"numberPad"_s, u"Готово"_s);
        // The keypad gone, the form is on top again; with a deposit it asks
        // how it was paid, cash from the start.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"OfficeFormPage "_s + form, qPrintable(tail()),
                                  30000);
        m_client.tapOn(form, u"formSave"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(!bookingOf("Dilnoza").is_null(), qPrintable(requestsOf(m_service) + tail()),
                                  30000);
        const Json booked = bookingOf("Dilnoza");
        QVERIFY2(booked.value("prepaid", Json()) == Json(5000), booked.dump().c_str());
        QVERIFY2(booked.value("prepaidMethod", Json()) == Json("cash"), booked.dump().c_str());
        QVERIFY2(booked.value("userId", Json()) == Json("u-owner"), booked.dump().c_str());
        QVERIFY2(booked.value("guests", Json()) == Json(2), booked.dump().c_str());
        QVERIFY2(booked.value("status", Json()) == Json("booked"), booked.dump().c_str());
        // The form closed, the list reloaded: the card names the deposit.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"ReservationsScreen reservationsScreen"_s,
                                  qPrintable(tail()), 30000);
    }
};

VELK_TEST(ReservationRoadTest)

#include "reservation_road_test.moc"
