/*
 * Checks how DateTimeEntry takes its starting moment from an initial value and two bounds, and how
 * picking days, paging months and stepping the clock then change it. Every case builds its own
 * entry in memory, so the cases share no state and can run in any order. Expected values are built
 * in local time like the inputs, which lets the same tables hold in different time zones.
 */
#include "test_main.h"

#include "core/date_time_entry.h"

#include <QTest>

using namespace velk;
using namespace velk::till;

namespace {

// Without a time this gives local midnight, so a bound written as a bare date starts at 00:00 of
// that day.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

} // namespace

// The two-step date-time entry in local time, under every zone the suite
// runs it in.
class DateTimeEntryTest : public QObject
{
    Q_OBJECT

private slots:
    void start_data()
    {
        QTest::addColumn<QDateTime>("initial");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QDateTime>("result");
        const QDateTime first = at(2025, 3, 4, 9, 7);
        const QDateTime last = at(2026, 3, 4, 9, 7);
        // Seconds are cut, not rounded: 09:07:42 stays 09:07, where rounding would give 09:08.
        QTest::newRow("inside, seconds dropped")
            << at(2025, 3, 5, 9, 7, 42) << first << last << at(2025, 3, 5, 9, 7);
        // Clamping replaces the whole moment, not just the day: 18:30 is lost and the bound's own
        // 09:07 comes with its date.
        QTest::newRow("before the first: clamped")
            << at(2025, 2, 1, 18, 30) << first << last << at(2025, 3, 4, 9, 7);
        QTest::newRow("after the last: clamped") << at(2027, 1, 1) << first << last << at(2026, 3, 4, 9, 7);
        QTest::newRow("none: the first") << QDateTime() << first << last << at(2025, 3, 4, 9, 7);
        // The same instant given in UTC must come back as 12:00 local, whatever the offset.
        QTest::newRow("a UTC initial is read in local time")
            << at(2025, 6, 1, 12, 0).toUTC() << first << last << at(2025, 6, 1, 12, 0);
        QTest::newRow("new year's midnight") << at(2026, 1, 1) << first << last << at(2026, 1, 1);
    }
    void start()
    {
        QFETCH(QDateTime, initial);
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(QDateTime, result);
        const DateTimeEntry entry(initial, first, last);
        QCOMPARE(entry.result(), result);
        QCOMPARE(entry.result().time().second(), 0);
        // month() is held as the first day of the shown month, and it starts on the month of the
        // clamped result, not of the raw initial value.
        QCOMPARE(entry.month(), QDate(result.date().year(), result.date().month(), 1));
    }

    // Days outside the bounds cannot be picked; the month pages stop at the
    // bounds' months.
    void bounds()
    {
        DateTimeEntry entry(at(2025, 3, 5, 9, 7), at(2025, 3, 4, 9, 7), at(2025, 5, 2, 9, 7));
        // One day outside either bound is refused, and the refusal leaves the earlier date in
        // place. The bound days themselves are accepted below.
        QVERIFY(!entry.pickDate(QDate(2025, 3, 3)));
        QVERIFY(!entry.pickDate(QDate(2025, 5, 3)));
        QCOMPARE(entry.date(), QDate(2025, 3, 5));
        QVERIFY(entry.pickDate(QDate(2025, 3, 4)));
        QVERIFY(entry.pickDate(QDate(2025, 5, 2)));
        // Picking a day also turns the page to its month, here from March to May.
        QCOMPARE(entry.month(), QDate(2025, 5, 1));
        QVERIFY(!entry.hasNextMonth());
        entry.showNextMonth();
        QCOMPARE(entry.month(), QDate(2025, 5, 1));
        // Two steps go from May through April to March, the first bound's month; a third has no
        // effect.
        entry.showPreviousMonth();
        entry.showPreviousMonth();
        QCOMPARE(entry.month(), QDate(2025, 3, 1));
        QVERIFY(!entry.hasPreviousMonth());
        entry.showPreviousMonth();
        QCOMPARE(entry.month(), QDate(2025, 3, 1));
        // Paging shows another month; the picked day stays.
        QCOMPARE(entry.date(), QDate(2025, 5, 2));
    }

    void clock_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QTime>("time");
        QTest::newRow("forward") << 1 << 1 << QTime(10, 8);
        // Hours and minutes wrap separately and carry nothing over. Here 9 + 15 = 24 becomes 0 and
        // the date stays 5 March.
        QTest::newRow("hours round the clock") << 15 << 0 << QTime(0, 7);
        // 7 + 53 = 60 becomes 0 while the hour stays 9, not 10.
        QTest::newRow("minutes round the hour, the hour stays") << 0 << 53 << QTime(9, 0);
        // 9 - 10 = -1 becomes 23 and 7 - 8 = -1 becomes 59, still on the same day.
        QTest::newRow("back past zero") << -10 << -8 << QTime(23, 59);
    }
    void clock()
    {
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(QTime, time);
        DateTimeEntry entry(at(2025, 3, 5, 9, 7), at(2025, 3, 4), at(2026, 3, 4));
        entry.stepHour(hours);
        entry.stepMinute(minutes);
        QCOMPARE(entry.result(), QDateTime(QDate(2025, 3, 5), time, Qt::LocalTime));
    }

    // 02:30 on the day New York's clocks jump from 02:00 to 03:00 names no
    // moment there: the entry gives the first minute after the gap, never an
    // invalid date-time. Elsewhere it is 02:30 itself.
    void skippedWallTime()
    {
        DateTimeEntry entry(at(2025, 3, 9, 1, 0), at(2025, 3, 1), at(2026, 3, 1));
        // This step alone lands on 02:00, already inside New York's gap. If the entry moved to
        // 03:00 here, the next step would make it 03:30 and break the upper limit below.
        entry.stepHour(1);
        entry.stepMinute(30);
        const QDateTime result = entry.result();
        QVERIFY(result.isValid());
        QCOMPARE(result.date(), QDate(2025, 3, 9));
        // The range admits both 02:30 and 03:00, so one test serves zones with and without the
        // gap.
        QVERIFY(result.time() >= QTime(2, 30));
        QVERIFY(result.time() <= QTime(3, 0));
        QCOMPARE(result.time().second(), 0);
    }

    void monthGrid_data()
    {
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<QDate>("firstCell");
        // March 2025 begins on a Saturday.
        QTest::newRow("monday first") << int(Qt::Monday) << QDate(2025, 2, 24);
        // Six February days, 23 to 28, come before Saturday 1 March; with Monday first there are
        // five, and with Saturday first none.
        QTest::newRow("sunday first") << int(Qt::Sunday) << QDate(2025, 2, 23);
        QTest::newRow("saturday first") << int(Qt::Saturday) << QDate(2025, 3, 1);
    }
    void monthGrid()
    {
        QFETCH(int, weekStart);
        QFETCH(QDate, firstCell);
        const DateTimeEntry entry(at(2025, 3, 5), at(2025, 3, 1), at(2026, 3, 1));
        const QList<QDate> days = entry.monthGrid(Qt::DayOfWeek(weekStart));
        // The grid is always six weeks of seven days. March needs the sixth when Monday is first:
        // 5 leading days + 31 = 36 cells, one more than five weeks hold.
        QCOMPARE(days.size(), 42);
        QCOMPARE(days.first(), firstCell);
        QCOMPARE(days.first().dayOfWeek(), weekStart);
        QCOMPARE(days.last(), firstCell.addDays(41));
        QVERIFY(days.contains(QDate(2025, 3, 31)));
    }
};

VELK_TEST(DateTimeEntryTest)
#include "date_time_entry_test.moc"
