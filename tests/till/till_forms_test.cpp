/*
 * Checks the till's form rules on plain values, with no window and no service behind them. A
 * table-driven test is a pair of slots: the one ending in _data names columns and rows, and its
 * partner runs once for each row, reading the columns by name through QFETCH. A form is filled
 * through its fields, asked whether it is valid, and turned into a result with its texts trimmed,
 * while two snapshots tell whether an edit counts as a change. The class has no fields, so no slot
 * depends on another having run.
 */
#include "test_main.h"

#include "till/forms/banquet_form.h"
#include "till/forms/delivery_form.h"
#include "till/forms/phone_rule.h"
#include "till/shift/worked_time.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// A zone left out stays nullopt, which is not the same input as an empty text; banquetResult
// passes both to check that each falls back to the default hall.
MenuTable banquetTable(const QString &id, std::optional<QString> zone = std::nullopt)
{
    MenuTable t;
    t.id = id;
    t.name = u"Стол "_s + id;
    t.zone = std::move(zone);
    return t;
}

// A banquet form with every required field but the one a row leaves out.
BanquetForm filledBanquet(qint64 total)
{
    // The total is in minor units and 10 is the guest count that result() later reports. The empty
    // list means there are no tables to pick from, which does not make the form invalid.
    BanquetForm form(total, 10, {}, u"cash"_s);
    form.name = u"ООО Ромашка"_s;
    form.phone = u"+998 90 123 45 67"_s;
    form.startsAt = QDateTime(QDate(2025, 3, 6), QTime(19, 0));
    return form;
}

} // namespace

// The validity and results of the till's forms (delivery, banquet), the phone
// rule they share with the customer search, and the worked time of the
// personal shift.
class TillFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void phone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("valid");
        // The digits of the country code count towards the limit of nine. The prefix gives 3, "90
        // 123" adds 5 and makes 8, which is too few, and one more digit makes 9, which passes.
        QTest::newRow("the prefix alone") << PhoneRule::prefix() << false;
        QTest::newRow("8 digits") << u"+998 90 123"_s << false;
        QTest::newRow("9 digits") << u"+998 90 1234"_s << true;
        QTest::newRow("punctuation ignored") << u"+998 (90) 123-45-67"_s << true;
        QTest::newRow("8 digits among letters") << u"a1b2c3d4e5f6g7h8"_s << false;
        // Only 998 is counted here. The seven Arabic-Indic digits would bring the total to 10 if
        // the rule used a Unicode digit test, so this row fails as soon as someone swaps one in.
        QTest::newRow("non-ASCII digits do not count") << u"+998 ٩٠١٢٣٤٥"_s << false;
    }
    void phone()
    {
        QFETCH(QString, phone);
        QFETCH(bool, valid);
        QCOMPARE(PhoneRule::isValid(phone), valid);
    }

    void deliveryValidity_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        const QString nine = u"+998901234"_s;
        const QString eight = u"+99890123"_s;
        // The address needs three characters once trimmed. " ab " is four characters long but
        // trims to two, so its row fails on the address alone while the phone has its nine digits.
        QTest::newRow("9 digits, abc") << nine << u"abc"_s << true;
        QTest::newRow("8 digits, abc") << eight << u"abc"_s << false;
        QTest::newRow("ab") << nine << u"ab"_s << false;
        QTest::newRow("spaces around ab") << nine << u" ab "_s << false;
        QTest::newRow("empty address") << nine << QString() << false;
    }
    void deliveryValidity()
    {
        QFETCH(QString, phone);
        QFETCH(QString, address);
        QFETCH(bool, valid);
        DeliveryForm form;
        form.phone = phone;
        form.address = address;
        QCOMPARE(form.isValid(), valid);
    }

    void deliveryStartAndResult()
    {
        DeliveryForm fresh;
        QCOMPARE(fresh.phone, u"+998"_s);
        QVERIFY(fresh.address.isEmpty() && fresh.name.isEmpty() && !fresh.at);
        QVERIFY(!fresh.isValid());
        const QDateTime now(QDate(2025, 3, 5), QTime(23, 30));
        // With no time chosen the form proposes one hour from now. 23:30 on 5 March gives 0:30 on
        // 6 March, so the date has to move along with the clock.
        QCOMPARE(fresh.proposedTime(now), QDateTime(QDate(2025, 3, 6), QTime(0, 30)));

        const QDateTime when(QDate(2025, 3, 5), QTime(18, 0));
        const DeliveryInfo given{u"Анна"_s, u"+998 90 111 22 33"_s, u"Навои 5"_s, when};
        DeliveryForm edited(given);
        QCOMPARE(edited.phone, given.phone);
        // A time already chosen wins over the proposal, even one that has passed: 18:00 is kept
        // although now is 23:30 the same day.
        QCOMPARE(edited.proposedTime(now), when);
        const Snapshot unchanged = edited.snapshot();

        // Each field is changed in a way that result() has to clean up: a name of spaces only, a
        // phone and an address with spaces around them, and a time taken away.
        edited.name = u"  "_s;
        edited.phone = u" +998 90 111 22 33 "_s;
        edited.address = u" Навои 5, кв 3 "_s;
        edited.at.reset();
        QVERIFY(!sameSnapshot(edited.snapshot(), unchanged));
        const DeliveryInfo result = edited.result();
        QCOMPARE(result.name, QString(u""_s));
        // QCOMPARE treats a null and an empty QString as equal, so the line above cannot tell them
        // apart. A blank name has to come out empty and not null.
        QVERIFY(!result.name.isNull());
        QCOMPARE(result.phone, u"+998 90 111 22 33"_s);
        QCOMPARE(result.address, u"Навои 5, кв 3"_s);
        QVERIFY(!result.at);
        // The order's own delivery stays as it was.
        QCOMPARE(given.at, std::optional<QDateTime>(when));

        // Trailing spaces alone are no change for the guard.
        DeliveryForm spaced(given);
        // The snapshot is compared with that of a second form built from the same delivery, so the
        // two differ in nothing but the added spaces.
        spaced.address += u"  "_s;
        QVERIFY(sameSnapshot(spaced.snapshot(), DeliveryForm(given).snapshot()));
    }

    void banquetValidity_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("prepaidUnits");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("tooHigh");
        QTest::newRow("filled, nothing prepaid")
            << qint64(500'000) << qint64(0) << u"Ромашка"_s << true << true << false;
        // Prepayment is entered in units of 100 minor units and must stay below the total. 5'000
        // units are 500'000, equal to the total and refused; 4'999 units are 499'900, the highest
        // amount accepted.
        QTest::newRow("prepaid = total")
            << qint64(500'000) << qint64(5'000) << u"Ромашка"_s << true << false << true;
        QTest::newRow("prepaid = total - 100")
            << qint64(500'000) << qint64(4'999) << u"Ромашка"_s << true << true << false;
        // A total of zero makes the form invalid without raising the prepayment flag, although 0
        // prepaid equals the total. The flag is therefore not a plain comparison of the two
        // amounts.
        QTest::newRow("total 0") << qint64(0) << qint64(0) << u"Ромашка"_s << true << false << false;
        QTest::newRow("blank name") << qint64(500'000) << qint64(0) << u"   "_s << true << false << false;
        QTest::newRow("no date") << qint64(500'000) << qint64(0) << u"Ромашка"_s << false << false << false;
    }
    void banquetValidity()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, prepaidUnits);
        QFETCH(QString, name);
        QFETCH(bool, dated);
        QFETCH(bool, valid);
        QFETCH(bool, tooHigh);
        BanquetForm form = filledBanquet(total);
        form.name = name;
        if (!dated)
            form.startsAt.reset();
        form.setPrepaidUnits(prepaidUnits);
        QCOMPARE(form.prepaid(), prepaidUnits * 100);
        QCOMPARE(form.isValid(), valid);
        QCOMPARE(form.prepaymentTooHigh(), tooHigh);
        // The payment methods are shown as soon as anything is prepaid, also when the amount is
        // too high and the form is invalid.
        QCOMPARE(form.showsMethods(), prepaidUnits > 0);
    }

    void banquetGuests_data()
    {
        QTest::addColumn<int>("guests");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("1000") << 1000 << true;
        QTest::newRow("1001") << 1001 << false;
    }
    void banquetGuests()
    {
        QFETCH(int, guests);
        QFETCH(bool, accepted);
        // Only the two constants are checked, with both ends included; no form is built, so this
        // says nothing about what isValid() does with a guest count.
        QCOMPARE(guests >= BanquetForm::minGuests && guests <= BanquetForm::maxGuests, accepted);
    }

    // Runs under several zones (see CMakeLists): calendar days, not 24 hours.
    void banquetProposedStart_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDateTime>("proposed");
        QTest::newRow("31 January") << QDate(2025, 1, 31) << QDateTime(QDate(2025, 2, 1), QTime(19, 0));
        QTest::newRow("28 February") << QDate(2025, 2, 28) << QDateTime(QDate(2025, 3, 1), QTime(19, 0));
        QTest::newRow("leap 28 February")
            << QDate(2024, 2, 28) << QDateTime(QDate(2024, 2, 29), QTime(19, 0));
        QTest::newRow("31 December") << QDate(2025, 12, 31) << QDateTime(QDate(2026, 1, 1), QTime(19, 0));
        // In a zone that skips an hour in this night, adding 24 hours to 19:00 would land on
        // 20:00. The proposal has to take the next calendar day and set 19:00 on it.
        QTest::newRow("before a spring-forward night")
            << QDate(2025, 3, 8) << QDateTime(QDate(2025, 3, 9), QTime(19, 0));
    }
    void banquetProposedStart()
    {
        QFETCH(QDate, today);
        QFETCH(QDateTime, proposed);
        const BanquetForm form(100, 10, {}, u"cash"_s);
        const QDateTime start = form.proposedStart(today);
        QCOMPARE(start, proposed);
        QCOMPARE(start.time(), QTime(19, 0));
        // QDateTime values compare equal when they mean the same moment, whatever their time spec,
        // so local time is checked separately.
        QCOMPARE(start.timeSpec(), Qt::LocalTime);
    }

    void banquetResult()
    {
        const QList<MenuTable> tables{banquetTable(u"1"_s, u"Терраса"_s), banquetTable(u"2"_s),
                                      banquetTable(u"3"_s, u""_s)};
        BanquetForm form(500'000, 10, tables, u"card"_s);
        // The table's own zone names the hall. Without a zone, or with an empty one, the name
        // passed in is used, as for tables 2 and 3.
        QCOMPARE(BanquetForm::hallOf(tables[0], u"Зал"_s), u"Терраса"_s);
        QCOMPARE(BanquetForm::hallOf(tables[1], u"Зал"_s), u"Зал"_s);
        QCOMPARE(BanquetForm::hallOf(tables[2], u"Зал"_s), u"Зал"_s);
        const Snapshot opened = form.snapshot();

        form.name = u" Ромашка "_s;
        form.phone = u" +998 90 123 45 67 "_s;
        form.note = u"  "_s;
        form.startsAt = form.proposedStart(QDate(2025, 1, 31));
        form.table = tables[1];
        form.setPrepaidUnits(100);
        // The method is picked while 100 units are prepaid, then the amount goes back to 0. This
        // order shows that clearing the amount does not put back the "card" the form was built
        // with.
        form.prepaidMethod = u"uzcard"_s;
        form.setPrepaidUnits(0);
        QVERIFY(!sameSnapshot(form.snapshot(), opened));
        const BanquetRecord record = form.result();
        QCOMPARE(record.name, u"Ромашка"_s);
        QCOMPARE(record.phone, u"+998 90 123 45 67"_s);
        QCOMPARE(record.note, QString(u""_s));
        QCOMPARE(record.guests, 10);
        QCOMPARE(record.prepaid, 0);
        // The method stays with the record though nothing is prepaid.
        QCOMPARE(record.prepaidMethod, u"uzcard"_s);
        QCOMPARE(record.table->id, u"2"_s);
        QCOMPARE(record.startsAt, QDateTime(QDate(2025, 2, 1), QTime(19, 0)));

        const BanquetForm without(500'000, 10, {}, u"cash"_s);
        QVERIFY(!without.result().table);
    }

    void workedTime_data()
    {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        // openMinutes wins over minutes when it is a number: 135 is used, not 20, and splits into
        // 2 hours and 15 minutes. When it is null, minutes takes its place, so 61 gives 1 and 1.
        QTest::newRow("openMinutes 135")
            << QByteArray(R"({"openMinutes":135,"minutes":20})") << 135 << 2 << 15;
        QTest::newRow("minutes 59") << QByteArray(R"({"minutes":59})") << 59 << 0 << 59;
        QTest::newRow("openMinutes null")
            << QByteArray(R"({"openMinutes":null,"minutes":61})") << 61 << 1 << 1;
        QTest::newRow("both absent") << QByteArray("{}") << 0 << 0 << 0;
        QTest::newRow("fraction taken whole") << QByteArray(R"({"openMinutes":59.9})") << 59 << 0 << 59;
        // Negative numbers, texts and a summary that is no object count as no time worked. The
        // text "135" is not converted, and a fraction is cut rather than rounded, 59.9 giving 59.
        QTest::newRow("negative") << QByteArray(R"({"openMinutes":-65})") << 0 << 0 << 0;
        QTest::newRow("a text") << QByteArray(R"({"openMinutes":"135"})") << 0 << 0 << 0;
        QTest::newRow("not an object") << QByteArray("[]") << 0 << 0 << 0;
    }
    void workedTime()
    {
        QFETCH(QByteArray, summary);
        QFETCH(int, minutes);
        QFETCH(int, h);
        QFETCH(int, m);
        const int worked = WorkedTime::minutes(Json::parse(summary.toStdString()));
        QCOMPARE(worked, minutes);
        QCOMPARE(WorkedTime::hours(worked), h);
        QCOMPARE(WorkedTime::restMinutes(worked), m);
    }
};

// The moc include below has to come after the class, because Q_OBJECT is used in a source file and
// the generated code needs the full definition.
VELK_TEST(TillFormsTest)
#include "till_forms_test.moc"
