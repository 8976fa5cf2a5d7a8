/*
 * Checks how instants turn into business day keys such as 2024-03-11 and back, and the day
 * arithmetic, weekdays and short texts built on those keys. Business time runs five hours ahead of
 * UTC, so a day begins at 19:00 UTC on the date before; expected instants are therefore written in
 * UTC. A key that is not a real date comes back as nullopt, or as an empty text from ddmm().
 */
#include "test_main.h"

#include "platform/clock.h"
#include "shell/business_day.h"

#include <QTest>
#include <QTimeZone>

using namespace velk;
using namespace velk::platform;
using namespace velk::shell;

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

} // namespace

// The business clock is a fixed UTC+5: these answers must not move with the
// machine's zone (ctest also runs this class under far-off zones).
class BusinessDayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dayKeyAroundBusinessMidnight_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("key");
        // Adding five hours to 19:30 on the 10th gives 00:30 on the 11th; the boundary itself,
        // 19:00, already belongs to the new day.
        QTest::newRow("just after 19:00 UTC is the next day") << utc(2024, 3, 10, 19, 30) << "2024-03-11";
        QTest::newRow("a minute before 19:00 UTC") << utc(2024, 3, 10, 18, 59) << "2024-03-10";
        QTest::newRow("exactly 19:00 UTC") << utc(2024, 3, 10, 19, 0) << "2024-03-11";
        QTest::newRow("last second of the day") << utc(2024, 3, 10, 18, 59, 59) << "2024-03-10";
        QTest::newRow("month end") << utc(2024, 2, 29, 19, 0) << "2024-03-01";
        QTest::newRow("year end") << utc(2023, 12, 31, 19, 0) << "2024-01-01";
        QTest::newRow("year end, before") << utc(2023, 12, 31, 18, 59) << "2023-12-31";
        // The instant counts, not the written date: 10:30 UTC is 15:30 business time, still the
        // 10th.
        QTest::newRow("given in another zone")
            << QDateTime(QDate(2024, 3, 11), QTime(0, 30), QTimeZone(14 * 3600))
            << "2024-03-10"; // 10:30 UTC on the 10th
        QTest::newRow("early year, no padding of the year") << utc(999, 1, 5, 12, 0) << "999-01-05";
    }
    void dayKeyAroundBusinessMidnight()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QString, key);
        QCOMPARE(tashkentDayKey(instant), key);
    }

    // Pages ask the injectable clock for "now": the key follows the test
    // clock across business midnight, not the machine's date.
    void todayOnTheTestClock()
    {
        TestClock clock(utc(2025, 12, 31, 18, 59, 59));
        Clock::setInstance(&clock);
        QCOMPARE(tashkentDayKey(Clock::instance().now()), QStringLiteral("2025-12-31"));
        // Milliseconds: one second takes 18:59:59 UTC to 19:00:00, business midnight and here also
        // a new year.
        clock.advance(1000);
        QCOMPARE(tashkentDayKey(Clock::instance().now()), QStringLiteral("2026-01-01"));
        QCOMPARE(tashkentDayStart(tashkentDayKey(Clock::instance().now())), utc(2025, 12, 31, 19, 0));
        // The result carries business wall time in UTC fields, an instant moved by five hours:
        // 19:00 on the 31st becomes 00:00 on the 1st. Passing it to tashkentDayKey() would shift
        // it twice.
        QCOMPARE(toTashkent(Clock::instance().now()), utc(2026, 1, 1, 0, 0));
        // The global still points at the local clock, so it is reset before that clock is
        // destroyed.
        Clock::setInstance(nullptr);
    }

    void dayStart_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDateTime>("start");
        QTest::newRow("plain") << "2024-03-11" << utc(2024, 3, 10, 19, 0);
        QTest::newRow("first of month") << "2024-03-01" << utc(2024, 2, 29, 19, 0);
        QTest::newRow("first of year") << "2024-01-01" << utc(2023, 12, 31, 19, 0);
        QTest::newRow("unpadded fields") << "2024-3-1" << utc(2024, 2, 29, 19, 0);
    }
    void dayStart()
    {
        QFETCH(QString, key);
        QFETCH(QDateTime, start);
        QCOMPARE(tashkentDayStart(key), std::optional<QDateTime>(start));
        // Compared through dateOfDayKey() because a key may be unpadded: "2024-3-1" is read as a
        // date and comes back as 2024-03-01.
        QCOMPARE(tashkentDayKey(start), calendarDayKey(*dateOfDayKey(key)));
    }

    void addDays_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("result");
        QTest::newRow("over a leap February") << "2024-02-28" << 2 << "2024-03-01";
        QTest::newRow("over a plain February") << "2023-02-28" << 1 << "2023-03-01";
        QTest::newRow("back over a year end") << "2024-01-01" << -1 << "2023-12-31";
        QTest::newRow("forward over a year end") << "2023-12-31" << 1 << "2024-01-01";
        QTest::newRow("zero") << "2024-03-11" << 0 << "2024-03-11";
        // 2024 is a leap year, so 366 days lead exactly to the next first of January.
        QTest::newRow("a year of days") << "2024-01-01" << 366 << "2025-01-01";
    }
    void addDays()
    {
        QFETCH(QString, key);
        QFETCH(int, n);
        QFETCH(QString, result);
        QCOMPARE(addDayKeys(key, n), std::optional<QString>(result));
    }

    void weekdays_data()
    {
        QTest::addColumn<QString>("key");
        // Monday is 1 and Sunday 7, the numbering of QDate::dayOfWeek().
        QTest::addColumn<int>("weekday");
        QTest::newRow("monday") << "2024-03-11" << 1;
        QTest::newRow("sunday") << "2024-03-10" << 7;
        QTest::newRow("leap day") << "2024-02-29" << 4;
    }
    void weekdays()
    {
        QFETCH(QString, key);
        QFETCH(int, weekday);
        QCOMPARE(weekdayOfKey(key), std::optional<int>(weekday));
    }

    void shortTexts()
    {
        QCOMPARE(ddmm(QStringLiteral("2024-03-11")), QStringLiteral("11.03"));
        QCOMPARE(ddmmyyyy(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
        // The zone is UTC-10, where 23:59 on the 5th is already 14:59 on the 6th in business time;
        // the text keeps the value's own date.
        QCOMPARE(ddmmyyyy(QDateTime(QDate(2024, 3, 5), QTime(23, 59), QTimeZone(-36000))),
                 QStringLiteral("05.03.2024"));
        QCOMPARE(twoDigits(0), QStringLiteral("00"));
        QCOMPARE(twoDigits(5), QStringLiteral("05"));
        QCOMPARE(twoDigits(12), QStringLiteral("12"));
        // Its own fields, whatever its zone: a local evening stays that date.
        QCOMPARE(calendarDayKey(QDateTime(QDate(2024, 3, 5), QTime(23, 0), QTimeZone(-36000))),
                 QStringLiteral("2024-03-05"));
    }

    // Keys the program did not make are refused, never a crash and never a
    // made-up date.
    void malformedKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "";
        QTest::newRow("short") << "2024-03";
        QTest::newRow("letters") << "2024-0a-11";
        QTest::newRow("four parts") << "2024-03-11-1";
        // A lenient number parser would take " 3" and "+3" as 3, so each part has to be digits
        // only.
        QTest::newRow("blank inside") << "2024- 3-11";
        QTest::newRow("sign") << "2024-+3-11";
        // Well formed, but it must not roll over to the 1st of March.
        QTest::newRow("no such day") << "2024-02-30";
        QTest::newRow("month 13") << "2024-13-01";
        QTest::newRow("empty part") << "2024--11";
        // Too large for a 32-bit int; it must be refused, not wrapped into some valid day.
        QTest::newRow("huge number") << "2024-03-99999999999";
    }
    void malformedKeys()
    {
        QFETCH(QString, key);
        QCOMPARE(tashkentDayStart(key), std::nullopt);
        QCOMPARE(addDayKeys(key, 1), std::nullopt);
        QCOMPARE(weekdayOfKey(key), std::nullopt);
        QCOMPARE(ddmm(key), QString());
    }
};

VELK_TEST(BusinessDayTest)

#include "business_day_test.moc"
