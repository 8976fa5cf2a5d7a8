/*
 * Checks how users, table reservations, floor summaries and loyalty customers are read from JSON,
 * and how a user is written back. Each test builds its own input and shares no state with the
 * others, so their order does not matter. Qt Test pairs a slot with the one of the same name plus
 * _data and runs it once per row, with QFETCH picking up the columns by name. Good input goes
 * through parsed and fromJson and is compared field by field, while broken input has to end in
 * JsonShapeError.
 */
#include "test_main.h"

#include "core/loyalty_customer.h"
#include "core/roster_user.h"
#include "core/table_floor_summary.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

namespace {
// Hands the parser UTF-8 bytes, so the Cyrillic names in the inputs arrive intact.
Json parsed(const QString &text)
{
    return json::parse(text.toUtf8());
}
} // namespace

// Also run under several TZ values: reservation times become local time.
class RosterTest : public QObject
{
    Q_OBJECT

private slots:
    // Absent permissions, accessTypes and positionName are all accepted: the lists come out empty
    // and the position has no value.
    void userWithoutPermissionsHasNone()
    {
        const RosterUser owner =
            RosterUser::fromJson(parsed(uR"({"id":"u1","name":"Азиз","role":"owner"})"_s));
        QVERIFY(owner.permissions.isEmpty());
        QVERIFY(owner.accessTypes.isEmpty());
        QCOMPARE(owner.positionName, std::nullopt);
        for (const QString &p : {u"order.pay"_s, u"shift.manage"_s, u"device.exit"_s})
            QVERIFY(!owner.has(p)); // no exception for the owner
    }

    // A permission matches only as a whole and with the same case: "Order.Pay" and the prefix
    // "order.pa" both fail although "order.pay" is held.
    void hasIsExact()
    {
        const RosterUser cashier = RosterUser::fromJson(
            parsed(uR"({"id":"u2","name":"Нигора","role":"cashier","positionName":"Кассир",)"
                   uR"("permissions":["order.pay","shift.manage"],"accessTypes":["till"]})"_s));
        QVERIFY(cashier.has(u"order.pay"_s));
        QVERIFY(cashier.has(u"shift.manage"_s));
        QVERIFY(!cashier.has(u"Order.Pay"_s));
        QVERIFY(!cashier.has(u"order.pa"_s));
        QVERIFY(!cashier.has(u"menu.manage"_s));
    }

    // The "bare" and "nulls" rows cover the two ways a field can lack a value, a missing key and
    // an explicit null. Both have to survive the trip out and back.
    void userReadsBackFromItsOwnJson_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("bare") << uR"({"id":"u1","name":"Азиз","role":"owner"})"_s;
        QTest::newRow("nulls") << uR"({"id":"u1","name":"Азиз","role":"owner","positionName":null,)"
                                  uR"("permissions":null,"accessTypes":null})"_s;
        QTest::newRow("full")
            << uR"({"id":"u2","name":"Нигора","role":"cashier","positionName":"Кассир",)"
               uR"("permissions":["order.pay","order.discount"],"accessTypes":["till","waiter"]})"_s;
    }
    void userReadsBackFromItsOwnJson()
    {
        QFETCH(QString, input);
        const RosterUser user = RosterUser::fromJson(parsed(input));
        const Json written = user.toJson();
        // Equality after the round trip would not notice a key left out for an empty value, so the
        // written keys are checked separately below.
        QCOMPARE(RosterUser::fromJson(written), user);
        // All six keys, the lists always present.
        QStringList keys;
        for (auto it = written.begin(); it != written.end(); ++it)
            keys << json::toQString(it.key());
        // Comparing lists fixes the order of the keys as well as their names. Alphabetical output
        // would start with accessTypes and fail here.
        QCOMPARE(keys, (QStringList{u"id"_s, u"name"_s, u"role"_s, u"positionName"_s, u"permissions"_s,
                                    u"accessTypes"_s}));
        QVERIFY(written.at("permissions").is_array());
        QVERIFY(written.at("accessTypes").is_array());
        // An unset position is written as null, not dropped and not turned into an empty text.
        QCOMPARE(written.at("positionName").is_null(), !user.positionName.has_value());
    }

    // Each row is well-formed JSON with one thing wrong in its shape, so the failure has to come
    // from reading the user. Null is allowed for permissions, but a text in place of the list, or
    // a number inside a list, is not.
    void brokenUserFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("no id") << uR"({"name":"A","role":"owner"})"_s;
        QTest::newRow("no role") << uR"({"id":"u","name":"A"})"_s;
        QTest::newRow("name a number") << uR"({"id":"u","name":1,"role":"owner"})"_s;
        QTest::newRow("permissions a text")
            << uR"({"id":"u","name":"A","role":"owner","permissions":"all"})"_s;
        QTest::newRow("access type a number")
            << uR"({"id":"u","name":"A","role":"owner","accessTypes":[1]})"_s;
        QTest::newRow("not an object") << uR"(["u"])"_s;
    }
    void brokenUserFails()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, RosterUser::fromJson(parsed(input)));
    }

    // Only id, tableId and startsAt are given, and the rest takes defaults, including two guests.
    // QString() compares equal to any empty text, so the guestName check does not tell null from
    // empty.
    void reservationDefaults()
    {
        const TableReservation r = TableReservation::fromJson(
            parsed(uR"({"id":"r1","tableId":"t-2","startsAt":"2026-03-04T19:30:00Z"})"_s));
        QCOMPARE(r.kind, u"table"_s);
        QCOMPARE(r.guests, 2);
        QCOMPARE(r.guestName, QString());
        QCOMPARE(r.prepaid, qint64(0));
    }

    // The same instant whatever the offset it was written with, held as the
    // device's local time.
    void reservationTimeIsLocal_data()
    {
        // All three rows name 14:30 UTC: 19:30 less five hours, and 09:30 plus five hours.
        QTest::addColumn<QString>("startsAt");
        QTest::newRow("UTC") << u"2026-03-04T14:30:00Z"_s;
        QTest::newRow("Tashkent offset") << u"2026-03-04T19:30:00+05:00"_s;
        QTest::newRow("negative offset with milliseconds") << u"2026-03-04T09:30:00.000-05:00"_s;
    }
    void reservationTimeIsLocal()
    {
        QFETCH(QString, startsAt);
        // The guest count is a fraction on purpose: 12.7 has to become 12, cut off and not rounded
        // to 13.
        Json j =
            parsed(uR"({"id":"r1","tableId":"t-2","kind":"banquet","guests":12.7,"guestName":"Дильноза",)"
                   uR"("prepaid":50000000})"_s);
        j["startsAt"] = json::fromQString(startsAt);
        const TableReservation r = TableReservation::fromJson(j);
        // QDateTime equality compares instants, so a value left in UTC would still pass the
        // comparisons below. This line is the one that pins local time.
        QCOMPARE(r.startsAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(r.startsAt.toUTC(), QDateTime(QDate(2026, 3, 4), QTime(14, 30), Qt::UTC));
        QCOMPARE(r.startsAt, QDateTime(QDate(2026, 3, 4), QTime(14, 30), Qt::UTC).toLocalTime());
        QCOMPARE(r.kind, u"banquet"_s);
        QCOMPARE(r.guests, 12);
        QCOMPARE(r.prepaid, qint64(50000000));
    }

    void brokenReservationFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("no startsAt") << uR"({"id":"r","tableId":"t"})"_s;
        QTest::newRow("startsAt not a date") << uR"({"id":"r","tableId":"t","startsAt":"tomorrow"})"_s;
        // Well formed but not a real day, since February 2026 has 28 days. It must fail and not
        // roll over into March.
        QTest::newRow("startsAt impossible")
            << uR"({"id":"r","tableId":"t","startsAt":"2026-02-30T10:00:00Z"})"_s;
        QTest::newRow("startsAt a number") << uR"({"id":"r","tableId":"t","startsAt":1772000000})"_s;
        QTest::newRow("no tableId") << uR"({"id":"r","startsAt":"2026-03-04T14:30:00Z"})"_s;
        QTest::newRow("guests a text")
            << uR"({"id":"r","tableId":"t","startsAt":"2026-03-04T14:30:00Z","guests":"2"})"_s;
    }
    void brokenReservationFails()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, TableReservation::fromJson(parsed(input)));
    }

    // A missing list reads as empty, but one of the wrong type fails, even an empty object. One
    // bad row, such as a reservation with only an id, fails the whole summary.
    void summary()
    {
        const TableFloorSummary empty = TableFloorSummary::fromJson(Json::object());
        QVERIFY(empty.tables.isEmpty());
        QVERIFY(empty.reservations.isEmpty());

        const TableFloorSummary s = TableFloorSummary::fromJson(parsed(
            uR"({"tables":[{"id":"t-1","status":"busy","total":125000,"extra":{"a":1}},{"id":"t-2"}],)"
            uR"("reservations":[{"id":"r1","tableId":"t-2","startsAt":"2026-03-04T14:30:00Z","guests":4}]})"_s));
        QCOMPARE(s.tables.size(), 2);
        QVERIFY(s.tables[0].at("extra").at("a") == Json(1)); // rows kept as sent
        QCOMPARE(s.reservations.size(), 1);
        QCOMPARE(s.reservations[0].guests, 4);

        QVERIFY_THROWS_EXCEPTION(JsonShapeError, TableFloorSummary::fromJson(parsed(uR"({"tables":[1]})"_s)));
        QVERIFY_THROWS_EXCEPTION(JsonShapeError,
                                 TableFloorSummary::fromJson(parsed(uR"({"reservations":[{"id":"r"}]})"_s)));
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, TableFloorSummary::fromJson(parsed(uR"({"tables":{}})"_s)));
    }

    void loyaltyBalance_data()
    {
        // The balance is held as text and pasted into the JSON, so the parser sees exactly these
        // digits.
        QTest::addColumn<QString>("balance");
        QTest::addColumn<qint64>("minor");
        // Halves go away from zero: 1050.5 gives 1051 and -0.5 gives -1.
        QTest::newRow("half rounds up") << u"1050.5"_s << qint64(1051);
        QTest::newRow("negative half rounds down") << u"-0.5"_s << qint64(-1);
        QTest::newRow("below half") << u"1050.4"_s << qint64(1050);
        QTest::newRow("whole") << u"250000"_s << qint64(250000);
        // This is the top of qint64. A double cannot hold it and would round it up to 2^63, out of
        // range, so whole balances must not pass through one.
        QTest::newRow("largest") << u"9223372036854775807"_s << qint64(9223372036854775807);
    }
    void loyaltyBalance()
    {
        QFETCH(QString, balance);
        QFETCH(qint64, minor);
        const LoyaltyCustomer c = LoyaltyCustomer::fromJson(
            parsed(uR"({"id":"c1","phone":"+998901234567","bonusBalance":%1})"_s.arg(balance)));
        QCOMPARE(c.bonusBalance, minor);
        QCOMPARE(c.name, std::nullopt);
        QCOMPARE(c.totalOrders, 0);
    }

    void brokenCustomerFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("no balance") << uR"({"id":"c","phone":"+998"})"_s;
        QTest::newRow("balance a text") << uR"({"id":"c","phone":"+998","bonusBalance":"10"})"_s;
        // A number beyond qint64 has to be refused, not wrapped or clamped to the limit.
        QTest::newRow("balance too large") << uR"({"id":"c","phone":"+998","bonusBalance":1e300})"_s;
        QTest::newRow("no phone") << uR"({"id":"c","bonusBalance":0})"_s;
        QTest::newRow("name a number") << uR"({"id":"c","phone":"+998","bonusBalance":0,"name":5})"_s;
    }
    void brokenCustomerFails()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, LoyaltyCustomer::fromJson(parsed(input)));
    }

    // The order count is cut off, 17.9 giving 17, unlike the balance, which is rounded.
    void customerFields()
    {
        const LoyaltyCustomer c = LoyaltyCustomer::fromJson(parsed(
            uR"({"id":"c1","phone":"+998901234567","name":"Шахзод","bonusBalance":0,"totalOrders":17.9})"_s));
        QCOMPARE(c.name, std::optional(u"Шахзод"_s));
        QCOMPARE(c.totalOrders, 17);
    }
};

VELK_TEST(RosterTest)

#include "roster_test.moc"
