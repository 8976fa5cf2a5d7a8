/*
 * Checks the schedule's date rules without a service: fixed UTC moments, day keys and small JSON
 * rows go in, and keys, instants and texts are compared. Business midnight is 19:00Z of the date
 * before, and most edge cases sit around that hour, a Sunday's end or a year's end. Instants are
 * compared as UTC text, and saved times are also read back through the parser of received shifts,
 * so writing and reading are held to the same clock.
 */
#include "test_main.h"

#include "core/json.h"
#include "core/service/wire_time.h"
#include "office/schedule_week.h"
#include "platform/clock.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// Takes the text of a JSON array and copies out its rows in order, the order the cells are later
// compared in.
QList<Json> scheduleRows(const char *text)
{
    QList<Json> out;
    for (const Json &row : json::parse(QByteArray(text)))
        out.append(row);
    return out;
}

// "id@start" of each shift, to compare a cell whole.
QStringList scheduleCellOf(const QHash<QString, QList<Json>> &byUserDay, const QString &key)
{
    QStringList out;
    for (const Json &shift : byUserDay.value(key))
        out.append(QString::fromStdString(shift.value("id", std::string())) + u'@' + shiftTimesText(shift));
    return out;
}

} // namespace

// The schedule's week on the business clock (UTC+5): which week a moment
// opens on, what its request asks for, how shifts fall into days, and what a
// saved shift sends. Run under several zones (see CMakeLists): the device's
// zone plays no part.
class ScheduleRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void week_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("weekStart");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // 18:59:59Z is 23:59:59 on Sunday the 13th. One second later it would be Monday the 14th
        // and the next week.
        QTest::newRow("last second of a Sunday on the business clock")
            << QDateTime(QDate(2026, 12, 13), QTime(18, 59, 59), Qt::UTC) << u"2026-12-13"_s
            << u"2026-12-07"_s << u"07.12 – 13.12.2026"_s << u"2026-12-06T19:00:00.000Z"_s
            << u"2026-12-13T19:00:00.000Z"_s;
        // 21:30 on Sunday in Los Angeles is Monday morning in the business day.
        QTest::newRow("a Los Angeles Sunday evening is the next week")
            << QDateTime(QDate(2026, 12, 14), QTime(5, 30), Qt::UTC) << u"2026-12-14"_s << u"2026-12-14"_s
            << u"14.12 – 20.12.2026"_s << u"2026-12-13T19:00:00.000Z"_s << u"2026-12-20T19:00:00.000Z"_s;
        // The 31st is a Thursday, so its week runs from 28 December to 3 January. The range text
        // prints one year, that of its last day.
        QTest::newRow("a week across the new year takes the Sunday's year")
            << QDateTime(QDate(2026, 12, 31), QTime(12, 0), Qt::UTC) << u"2026-12-31"_s << u"2026-12-28"_s
            << u"28.12 – 03.01.2027"_s << u"2026-12-27T19:00:00.000Z"_s << u"2027-01-03T19:00:00.000Z"_s;
        // 20:00Z on 29 February is already 01:00 on 1 March. Its Monday is 26 February, and the
        // leap day makes the Sunday 3 March and not the 4th.
        QTest::newRow("a week across a month end in a leap year")
            << QDateTime(QDate(2024, 2, 29), QTime(20, 0), Qt::UTC) << u"2024-03-01"_s << u"2024-02-26"_s
            << u"26.02 – 03.03.2024"_s << u"2024-02-25T19:00:00.000Z"_s << u"2024-03-03T19:00:00.000Z"_s;
    }
    void week()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, weekStart);
        QFETCH(QString, range);
        QFETCH(QString, from);
        QFETCH(QString, to);
        platform::TestClock clock(now);
        QCOMPARE(currentWeekStart(clock), weekStart);
        QCOMPARE(weekRangeText(weekStart), range);
        const std::optional<WeekSpan> span = weekSpan(weekStart);
        // Stops the row when there is no span, since the lines below read through it.
        QVERIFY(span);
        QCOMPARE(wire::utcIso(span->from), from);
        QCOMPARE(wire::utcIso(span->to), to);
        const QStringList days = weekDays(weekStart);
        QCOMPARE(days.size(), 7);
        QCOMPARE(days.first(), weekStart);
        // The last of the seven days must be a Sunday, which with the first being the week's
        // Monday pins both ends of the list.
        QCOMPARE(weekdayShort(scheduleL(u"ru"_s), days.last()), u"Вс"_s);
    }

    void mondayOf_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("monday");
        QTest::newRow("a Monday is its own") << u"2026-12-07"_s << u"2026-12-07"_s;
        // Weeks start on Monday, so a Sunday closes its week and doesn't open the next one.
        QTest::newRow("a Sunday goes six days back") << u"2026-12-13"_s << u"2026-12-07"_s;
        QTest::newRow("back over the year") << u"2027-01-03"_s << u"2026-12-28"_s;
        // There is no month 13; an unreadable key gives an empty string and not a date rolled over
        // into the next year.
        QTest::newRow("not a key") << u"2026-13-01"_s << QString();
    }
    void mondayOf()
    {
        QFETCH(QString, key);
        QFETCH(QString, monday);
        QCOMPARE(mondayOfKey(key), monday);
    }

    // A shift falls on the business day it starts, even when it ends after
    // midnight; unreadable starts and strangers' shifts are left out; a
    // cell keeps the answer's order.
    void shiftsFallOnTheirStartDay()
    {
        // The second member has no name and must still get days: shifts are matched on id alone.
        const QList<Json> staff = scheduleRows(R"([{"id": "u-1", "name": "Тимур"}, {"id": "u-2"}])");
        // Four starts on 7 December UTC test the day's edge: 18:30Z is 23:30 and stays on the 7th,
        // while 19:00Z is midnight of the 8th. The unreadable starts cover a missing key, plain
        // text and a number, and the number must be skipped without an exception.
        const QList<Json> shifts = scheduleRows(R"([
          {"id": "night", "userId": "u-1", "startAt": "2026-12-07T17:00:00.000Z", "endAt": "2026-12-08T01:00:00.000Z"},
          {"id": "late", "userId": "u-1", "startAt": "2026-12-07T18:30:00.000Z", "endAt": "2026-12-07T18:45:00.000Z"},
          {"id": "after-midnight", "userId": "u-1", "startAt": "2026-12-07T19:00:00.000Z", "endAt": "2026-12-08T03:00:00.000Z"},
          {"id": "early", "userId": "u-1", "startAt": "2026-12-07T02:00:00.000Z", "endAt": "2026-12-07T03:00:00.000Z"},
          {"id": "stranger", "userId": "u-9", "startAt": "2026-12-07T04:00:00.000Z", "endAt": "2026-12-07T13:00:00.000Z"},
          {"id": "no-start", "userId": "u-2", "endAt": "2026-12-07T13:00:00.000Z"},
          {"id": "bad-start", "userId": "u-2", "startAt": "вчера", "endAt": "2026-12-07T13:00:00.000Z"},
          {"id": "number-start", "userId": "u-2", "startAt": 5, "endAt": "2026-12-07T13:00:00.000Z"},
          {"id": "no-end", "userId": "u-2", "startAt": "2026-12-09T04:00:00.000Z"}
        ])");
        const QHash<QString, QList<Json>> byUserDay = shiftsByUserDay(staff, shifts);
        // The early shift starts at 07:00 but comes last, as in the answer, so cells are not
        // sorted by time.
        QCOMPARE(scheduleCellOf(byUserDay, u"u-1:2026-12-07"_s),
                 QStringList({u"night@22:00–06:00"_s, u"late@23:30–23:45"_s, u"early@07:00–08:00"_s}));
        QCOMPARE(scheduleCellOf(byUserDay, u"u-1:2026-12-08"_s),
                 QStringList({u"after-midnight@00:00–08:00"_s}));
        // The start alone decides the day, so a shift without an end is kept.
        QCOMPARE(scheduleCellOf(byUserDay, u"u-2:2026-12-09"_s), QStringList({u"no-end@"_s}));
        // Just the three cells above: skipped shifts leave no empty cell behind, and days without
        // shifts have no key.
        QCOMPARE(byUserDay.size(), 3);
    }

    void rowHeight_data()
    {
        QTest::addColumn<int>("most");
        QTest::addColumn<int>("height");
        // From one shift to three the height grows by 60, or 30 a shift. The same step down from
        // 70 would give 40, so 52 for an empty week is a minimum of its own.
        QTest::newRow("no shift in the week") << 0 << 52;
        QTest::newRow("one a day") << 1 << 70;
        QTest::newRow("three on one day") << 3 << 130;
    }
    void rowHeight()
    {
        QFETCH(int, most);
        QFETCH(int, height);
        QCOMPARE(scheduleRowHeight(most), height);
    }

    // The times a saved shift sends: minutes after the day's start on the
    // business clock, the end a day on when not after the start.
    void shiftWrite_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("startAt");
        QTest::addColumn<QString>("endAt");
        // Holds no value when the note is empty or only spaces, and the trimmed text otherwise.
        QTest::addColumn<std::optional<QString>>("sent");
        QTest::addColumn<bool>("nextDay");
        QTest::newRow("a day shift") << u"2026-12-07"_s << QTime(9, 0) << QTime(18, 0) << QString()
                                     << u"2026-12-07T04:00:00.000Z"_s << u"2026-12-07T13:00:00.000Z"_s
                                     << std::optional<QString>() << false;
        QTest::newRow("overnight ends the next day")
            << u"2026-12-07"_s << QTime(22, 0) << QTime(6, 0) << u"  подменяет Нигору "_s
            << u"2026-12-07T17:00:00.000Z"_s << u"2026-12-08T01:00:00.000Z"_s
            << std::optional<QString>(u"подменяет Нигору"_s) << true;
        // Equal times count as ending the next day, so the end is 24 hours after the start.
        QTest::newRow("equal times make 24 hours")
            << u"2026-12-07"_s << QTime(8, 30) << QTime(8, 30) << u"   "_s << u"2026-12-07T03:30:00.000Z"_s
            << u"2026-12-08T03:30:00.000Z"_s << std::optional<QString>() << true;
        // Midnight of the 31st is 19:00Z on the 30th, so the sent start has an earlier date than
        // the day picked.
        QTest::newRow("midnight start is the day's first minute")
            << u"2026-12-31"_s << QTime(0, 0) << QTime(23, 59) << QString() << u"2026-12-30T19:00:00.000Z"_s
            << u"2026-12-31T18:59:00.000Z"_s << std::optional<QString>() << false;
        // The end is 01:00 on 1 January in business time but 20:00Z on 31 December. The next-day
        // mark goes by the picked times, not by the UTC dates.
        QTest::newRow("overnight into the new year")
            << u"2026-12-31"_s << QTime(23, 0) << QTime(1, 0) << QString() << u"2026-12-31T18:00:00.000Z"_s
            << u"2026-12-31T20:00:00.000Z"_s << std::optional<QString>() << true;
    }
    void shiftWrite()
    {
        QFETCH(QString, day);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QString, note);
        QFETCH(QString, startAt);
        QFETCH(QString, endAt);
        QFETCH(std::optional<QString>, sent);
        QFETCH(bool, nextDay);
        // The namespace is spelled out because this test's own name hides the free function inside
        // the class.
        const std::optional<ShiftWrite> write = office::shiftWrite(day, start, end, note);
        QVERIFY(write);
        QCOMPARE(wire::utcIso(write->startAt), startAt);
        QCOMPARE(wire::utcIso(write->endAt), endAt);
        QCOMPARE(write->note, sent);
        QCOMPARE(endsNextDay(start, end), nextDay);
        // Read back on the business clock, the shift shows the times picked.
        const Json row{{"startAt", startAt.toStdString()}, {"endAt", endAt.toStdString()}};
        // Only the time of day is read back, so a 24-hour shift gives the same time for both ends.
        QCOMPARE(businessTimeOf(row, "startAt"), std::optional<QTime>(start));
        QCOMPARE(businessTimeOf(row, "endAt"), std::optional<QTime>(end));
    }

    void unreadableTimes()
    {
        // A missing key, an hour out of range and a null must each give no time, without an
        // exception.
        QVERIFY(!businessTimeOf(Json::object(), "startAt"));
        QVERIFY(!businessTimeOf(Json{{"startAt", "25:00"}}, "startAt"));
        QVERIFY(!businessTimeOf(Json{{"startAt", nullptr}}, "startAt"));
        // 30 February does not exist, so nothing is built to send even though both times are
        // valid.
        QVERIFY(!office::shiftWrite(u"2026-02-30"_s, QTime(9, 0), QTime(18, 0), QString()));
    }
};

// The include after it brings in the meta-object code, which Qt needs for a Q_OBJECT class
// declared in a .cpp file.
VELK_TEST(ScheduleRulesTest)
#include "schedule_rules_test.moc"
