/*
 * Converts between business-day keys, the instants in the service's rows and times of day for the
 * weekly schedule. The week functions step by whole days from a Monday key. The shift functions
 * parse an instant, move it to the business clock and take its day or time there, while
 * shiftWrite() goes the other way, from a day and two times to instants. Input that cannot be read
 * gives an empty text or no value, which callers have to expect.
 */
#include "office/schedule_week.h"

#include "office/stock_captions.h"
#include "platform/clock.h"
#include "shell/business_day.h"

#include <QSet>

namespace velk::office {

QString mondayOfKey(const QString &key)
{
    const std::optional<int> weekday = shell::weekdayOfKey(key);
    if (!weekday)
        return {};
    // Monday is 1, so a Wednesday (3) steps back 2 days and a Sunday (7) steps back 6:
    // "2026-12-09" gives "2026-12-07".
    return shell::addDayKeys(key, 1 - *weekday).value_or(QString());
}

QString currentWeekStart(const platform::Clock &clock)
{
    return mondayOfKey(shell::tashkentDayKey(clock.now()));
}

QStringList weekDays(const QString &weekStart)
{
    QStringList days;
    for (int n = 0; n < 7; ++n) {
        // A day that cannot be computed is left out, so an unreadable start gives an empty list
        // and not seven blanks.
        if (const std::optional<QString> day = shell::addDayKeys(weekStart, n))
            days.append(*day);
    }
    return days;
}

QString weekdayShort(const ScheduleL &t, const QString &day)
{
    const QString names[] = {t.monday, t.tuesday, t.wednesday, t.thursday, t.friday, t.saturday, t.sunday};
    // 0 stands for an unreadable key; the range test below then keeps it from indexing before the
    // array.
    const int weekday = shell::weekdayOfKey(day).value_or(0);
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : QString();
}

std::optional<WeekSpan> weekSpan(const QString &weekStart)
{
    const std::optional<QDateTime> from = shell::tashkentDayStart(weekStart);
    const std::optional<QString> next = shell::addDayKeys(weekStart, 7);
    const std::optional<QDateTime> to = next ? shell::tashkentDayStart(*next) : std::nullopt;
    if (!from || !to)
        return std::nullopt;
    return WeekSpan{*from, *to};
}

QString weekRangeText(const QString &weekStart)
{
    // The Sunday decides the year, so the week of "2026-12-28" reads "28.12 – 03.01.2027".
    const std::optional<QString> sunday = shell::addDayKeys(weekStart, 6);
    const std::optional<QDate> last = sunday ? shell::dateOfDayKey(*sunday) : std::nullopt;
    if (!last)
        return {};
    return shell::ddmm(weekStart) + QStringLiteral(" – ") + shell::ddmm(*sunday) + u'.' +
           QString::number(last->year());
}

QString userDayKey(const QString &userId, const QString &day)
{
    return userId + u':' + day;
}

namespace {

// A missing, empty or malformed time all come back as none, so callers need only one test.
std::optional<QDateTime> instantOf(const Json &row, const char *key)
{
    const QString text = memberText(row, key);
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    return at.isValid() ? std::optional(at) : std::nullopt;
}

} // namespace

QHash<QString, QList<Json>> shiftsByUserDay(const QList<Json> &staff, const QList<Json> &shifts)
{
    QSet<QString> known;
    for (const Json &member : staff)
        known.insert(memberText(member, "id"));
    QHash<QString, QList<Json>> out;
    for (const Json &shift : shifts) {
        const std::optional<QDateTime> start = instantOf(shift, "startAt");
        const QString userId = memberText(shift, "userId");
        if (!start || !known.contains(userId))
            continue;
        // The day is taken after the move to UTC+5: a start at 2026-12-07T20:30Z is 01:30 on the
        // next day and is filed under "2026-12-08".
        out[userDayKey(userId, shell::tashkentDayKey(*start))].append(shift);
    }
    return out;
}

int scheduleRowHeight(int mostShiftsOnADay)
{
    // One shift gives 70 and three give 130; without shifts the row is 52.
    return mostShiftsOnADay > 0 ? 30 * mostShiftsOnADay + 40 : 52;
}

std::optional<QTime> businessTimeOf(const Json &shift, const char *key)
{
    const std::optional<QDateTime> at = instantOf(shift, key);
    if (!at)
        return std::nullopt;
    const QTime time = shell::toTashkent(*at).time();
    // Seconds are dropped, leaving the whole minutes that clockText() shows and shiftWrite()
    // sends.
    return QTime(time.hour(), time.minute());
}

QString clockText(QTime time)
{
    return shell::twoDigits(time.hour()) + u':' + shell::twoDigits(time.minute());
}

QString shiftTimesText(const Json &shift)
{
    const std::optional<QTime> start = businessTimeOf(shift, "startAt");
    const std::optional<QTime> end = businessTimeOf(shift, "endAt");
    if (!start || !end)
        return {};
    return clockText(*start) + QChar(0x2013) + clockText(*end);
}

bool endsNextDay(QTime start, QTime end)
{
    // 22:00 to 06:00 compares 360 with 1320 and is true. The rule has to match the one in
    // shiftWrite(), or the page would announce a different end day than the one saved.
    return end.hour() * 60 + end.minute() <= start.hour() * 60 + start.minute();
}

std::optional<ShiftWrite> shiftWrite(const QString &day, QTime start, QTime end, const QString &note)
{
    const std::optional<QDateTime> dayStart = shell::tashkentDayStart(day);
    if (!dayStart)
        return std::nullopt;
    ShiftWrite out;
    // Seconds are counted from the day's start, which works because the business clock has a fixed
    // offset: 22:00 is 79200 seconds in.
    out.startAt = dayStart->addSecs(qint64(start.hour() * 60 + start.minute()) * 60);
    out.endAt = dayStart->addSecs(qint64(end.hour() * 60 + end.minute()) * 60);
    // For 22:00 to 06:00 the end first lies at 21600 seconds, before the start, and moves to
    // 108000, which is 06:00 on the next day.
    if (out.endAt <= out.startAt)
        out.endAt = out.endAt.addSecs(24 * 3600);
    const QString trimmed = note.trimmed();
    if (!trimmed.isEmpty())
        out.note = trimmed;
    return out;
}

} // namespace velk::office
