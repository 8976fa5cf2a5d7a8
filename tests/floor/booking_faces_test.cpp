/*
 * Turns JSON rows into card faces, and booking fields into a request body, and compares the
 * results with exact expected values. Qt Test runs every _data slot before the slot it is named
 * after and calls that slot once per row; the two meet in the column names and types alone. The
 * reservation face takes a row and a currency, the waitlist face a row and the present moment, so
 * nothing here reads the clock. The body goes the other way, from fields set in code to JSON text,
 * where key order counts.
 */
#include "test_main.h"

#include "core/json.h"
#include "floor/bookings/reservation_face.h"
#include "floor/bookings/reservation_fields.h"
#include "floor/bookings/waitlist_face.h"

#include <QTest>
#include <QTimeZone>

using namespace velk;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

// What the reservation and walk-in queue cards read from the service's rows,
// and the body of a new booking.
class BookingFacesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The detail line starts with guests and table, then come kind or deposit, phone and note.
    // Guests fall back to 1 and the table to its placeholder text, while the other parts drop out
    // when missing.
    void reservationCard_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("booked");
        QTest::addColumn<bool>("timed");

        QTest::newRow("no status, no kind, no guests, no table")
            << QByteArray(R"({"id":"r1","guestName":"Анна","startsAt":"2026-03-02T14:00:00.000Z"})")
            << u"UZS"_s << u"1 · Любой стол"_s << true << true;
        // These statuses take booked away, whereas a missing status in the row above counts as
        // booked. The rows carry no startsAt, so timed is false for that reason and not because of
        // the status.
        for (const char *status : {"seated", "no_show", "cancelled"}) {
            QTest::newRow(status) << QByteArray("{\"id\":\"r1\",\"status\":\"") + status + "\"}" << QString()
                                  << u"1 · Любой стол"_s << false << false;
        }
        QTest::newRow("booked status, banquet, table")
            << QByteArray(
                   R"({"id":"r1","status":"booked","kind":"banquet","guests":12,"tableName":"Стол 12"})")
            << QString() << u"12 · Стол 12 · Банкет"_s << true << false;
        QTest::newRow("hold") << QByteArray(R"({"id":"r1","kind":"hold","guests":2})") << QString()
                              << u"2 · Любой стол · Отложено"_s << true << false;
        // The deposit arrives in hundredths: 2000000 / 100 = 20 000. The currency appears with the
        // deposit, so the first row gets UZS and shows none.
        QTest::newRow("deposit with currency, phone, note")
            << QByteArray(
                   R"({"id":"r1","guests":4,"prepaid":2000000,"guestPhone":"+998 90","note":"У окна"})")
            << u"UZS"_s << u"4 · Любой стол · внесён депозит 20 000 UZS · +998 90 · У окна"_s << true
            << false;
        // 150.5 / 100 is 1.505, shown as 2 without decimals.
        QTest::newRow("fractional deposit rounds half away, no menu: no currency")
            << QByteArray(R"({"id":"r1","prepaid":150.5})") << QString()
            << u"1 · Любой стол · внесён депозит 2"_s << true << false;
        QTest::newRow("deposit 0, empty phone and note")
            << QByteArray(R"({"id":"r1","prepaid":0,"guestPhone":"","note":""})") << u"UZS"_s
            << u"1 · Любой стол"_s << true << false;
        QTest::newRow("guests as sent") << QByteArray(R"({"id":"r1","guests":2.5})") << QString()
                                        << u"2.5 · Любой стол"_s << true << false;
        // A text that is no date leaves startsAt empty; the row still makes a card that counts as
        // booked.
        QTest::newRow("start that does not parse") << QByteArray(R"({"id":"r1","startsAt":"завтра"})")
                                                   << QString() << u"1 · Любой стол"_s << true << false;
    }

    void reservationCard()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, currency);
        QFETCH(QString, detail);
        QFETCH(bool, booked);
        QFETCH(bool, timed);
        // The parse result is dereferenced directly, so each row must be valid JSON.
        const ReservationFace face = ReservationFace::of(*json::tryParse(row), currency);
        QCOMPARE(face.detail, detail);
        QCOMPARE(face.booked, booked);
        QCOMPARE(face.startsAt.has_value(), timed);
        // The optional is read after the has_value() comparison, which leaves the function on a
        // mismatch. All timed rows share this one instant, so a new one must start at 14:00 UTC on
        // the same day or bring a column of its own.
        if (timed)
            QCOMPARE(face.startsAt->toUTC(), QDateTime(QDate(2026, 3, 2), QTime(14, 0), QTimeZone::utc()));
    }

    // The minutes are wrapped in qint64 because Qt Test wants the streamed type to be exactly the
    // column type; a bare 59 would be an int and be rejected.
    void waitingMinutes_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("detail");
        QTest::newRow("59 minutes") << QByteArray(
                                           R"({"id":"w","guests":2,"createdAt":"2026-03-02T09:01:00.000Z"})")
                                    << qint64(59) << u"2"_s;
        QTest::newRow("2 h 5 min stays in minutes")
            << QByteArray(R"({"id":"w","guests":3,"guestPhone":"+998","createdAt":"2026-03-02T07:55:00Z"})")
            << qint64(125) << u"3 · +998"_s;
        // From 09:58:01 to 10:00:00 is 119 seconds, which gives 1 whole minute.
        QTest::newRow("seconds are dropped")
            << QByteArray(R"({"id":"w","guests":2,"createdAt":"2026-03-02T09:58:01.000+00:00"})") << qint64(1)
            << u"2"_s;
        // Without a usable createdAt the wait is 0, and the empty phone leaves no separator
        // between guests and note.
        QTest::newRow("no createdAt") << QByteArray(R"({"id":"w","guests":5,"guestPhone":"","note":"Дети"})")
                                      << qint64(0) << u"5 · Дети"_s;
        QTest::newRow("unreadable createdAt")
            << QByteArray(R"({"id":"w","guests":1,"createdAt":"вчера"})") << qint64(0) << u"1"_s;
    }

    void waitingMinutes()
    {
        QFETCH(QByteArray, entry);
        QFETCH(qint64, minutes);
        QFETCH(QString, detail);
        // A fixed now makes the waits exact: 09:01 gives 59 minutes, 07:55 gives 125.
        const QDateTime now(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc());
        const WaitlistFace face = WaitlistFace::of(*json::tryParse(entry), now);
        QCOMPARE(face.waitingMinutes, minutes);
        QCOMPARE(face.detail, detail);
    }

    // The local start goes out in UTC with milliseconds; money only with
    // its method and the acting user; an empty note as null, an empty
    // phone as it is.
    void newBookingBody_data()
    {
        QTest::addColumn<qint64>("prepaid");
        QTest::addColumn<QByteArray>("body");
        // The expected text has no prepaid, prepaidMethod or userId, though a method is set and a
        // user passed in both rows: an amount of 0 keeps all three out.
        QTest::newRow("no deposit") << qint64(0)
                                    << QByteArray(
                                           R"({"tableId":null,"guestName":"Анна","guestPhone":"","guests":2,)"
                                           R"("startsAt":"2026-03-02T14:30:00.000Z","note":null})");
        QTest::newRow("one unit") << qint64(100)
                                  << QByteArray(
                                         R"({"tableId":null,"guestName":"Анна","guestPhone":"","guests":2,)"
                                         R"("startsAt":"2026-03-02T14:30:00.000Z","note":null,"prepaid":100,)"
                                         R"("prepaidMethod":"card","userId":"u-owner"})");
    }

    void newBookingBody()
    {
        QFETCH(qint64, prepaid);
        QFETCH(QByteArray, body);
        // Table, phone, guests and note are left alone, so the expected null, empty text, 2 and
        // null come from the defaults of the fields.
        ReservationFields fields;
        fields.guestName = u"Анна"_s;
        // Starting from 14:30 UTC and converting to local time keeps the expected text right in
        // whatever time zone the test runs.
        fields.startsAt = QDateTime(QDate(2026, 3, 2), QTime(14, 30), QTimeZone::utc()).toLocalTime();
        fields.prepaid = prepaid;
        fields.prepaidMethod = u"card"_s;
        const Json sent = fields.body(u"u-owner"_s);
        // Dumping both sides with one function evens out spacing and escapes, so a difference lies
        // in keys, values or order.
        QCOMPARE(json::dump(sent), json::dump(*json::tryParse(body))); // keys in the service's order too
    }
};

VELK_TEST(BookingFacesTest)

#include "booking_faces_test.moc"
