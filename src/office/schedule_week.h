#pragma once

#include "core/json.h"
#include "i18n/schedule_l.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace velk::platform {
class Clock;
}

namespace velk::office {

// The weekly shift schedule's arithmetic, on the business clock (UTC+5): the
// same week and the same shift times on every device, whatever its zone.
// Days are business-day keys ("2026-12-07").

// The Monday of the week holding the key; "" for a text that is not a key.
QString mondayOfKey(const QString &key);
// The Monday of the week holding the clock's business day.
QString currentWeekStart(const platform::Clock &clock);
// The seven keys of the week, Monday first.
QStringList weekDays(const QString &weekStart);
// The day's weekday as the grid heads it ("Пн"); "" for a text that is not a key.
QString weekdayShort(const ScheduleL &t, const QString &day);

// What the week's request asks for: from the Monday's start to the next
// Monday's start, as UTC instants.
struct WeekSpan
{
    QDateTime from;
    QDateTime to;
};
std::optional<WeekSpan> weekSpan(const QString &weekStart);

// "07.12 – 13.12.2026": the year is the Sunday's.
QString weekRangeText(const QString &weekStart);

// The shifts by "<userId>:<day key>" of their start on the business clock,
// each list in the answer's order. Shifts without a readable `startAt` or of
// someone who is not among the staff are left out: a shift that ends after
// midnight stays on its start day.
QHash<QString, QList<Json>> shiftsByUserDay(const QList<Json> &staff, const QList<Json> &shifts);
QString userDayKey(const QString &userId, const QString &day);

// The height of a staff member's row: room for the most shifts on any one
// day of the week, or a plain row without any.
int scheduleRowHeight(int mostShiftsOnADay);

// The hour and minute of an instant on the business clock; none when the
// value is absent or unreadable.
std::optional<QTime> businessTimeOf(const Json &shift, const char *key);
// "22:00–06:00" on the business clock; "" where a time is unreadable.
QString shiftTimesText(const Json &shift);
// "09:05".
QString clockText(QTime time);

// A shift ends the next day when its end, in minutes of the day, is not after
// its start: equal times make a whole day.
bool endsNextDay(QTime start, QTime end);

// What a saved shift sends: the day's start on the business clock plus each
// time of day, the end moved a day on when it is not after the start; the
// trimmed note, or none when that is empty.
struct ShiftWrite
{
    QDateTime startAt;
    QDateTime endAt;
    std::optional<QString> note;
};
std::optional<ShiftWrite> shiftWrite(const QString &day, QTime start, QTime end, const QString &note);

} // namespace velk::office
