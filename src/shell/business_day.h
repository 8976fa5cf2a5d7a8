#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::shell {

// The business-day clock of the back office: a fixed UTC+5 with no daylight
// saving, whatever zone the machine is set to. A business day runs from
// 19:00 UTC of the previous calendar day to 19:00 UTC. Days are named by keys
// "2024-03-11" (plain year, two-digit month and day), which sort in date
// order as text for four-digit years.

inline constexpr int kBusinessOffsetSeconds = 5 * 3600;

// The instant moved to UTC+5 and labelled UTC: its date and time fields are
// the business clock's wall time.
QDateTime toTashkent(const QDateTime &instant);
// The business day that the instant falls in.
QString tashkentDayKey(const QDateTime &instant);
// The UTC instant at which the key's business day begins. Nothing for a text
// that is not three whole numbers joined by hyphens naming a real date.
std::optional<QDateTime> tashkentDayStart(const QString &key);
// The date's own calendar fields as a key, with no change of zone.
QString calendarDayKey(const QDateTime &dateTime);
QString calendarDayKey(const QDate &date);
// The key n days later (n may be negative); months and years roll over.
std::optional<QString> addDayKeys(const QString &key, int n);
// 1 for Monday to 7 for Sunday.
std::optional<int> weekdayOfKey(const QString &key);
// "11.03" for 2024-03-11; "" for a text that is not a key.
QString ddmm(const QString &key);
// "05.03.2024" from the value's own calendar fields.
QString ddmmyyyy(const QDateTime &dateTime);
QString ddmmyyyy(const QDate &date);
// "05" for 5, "12" for 12.
QString twoDigits(int n);

// The date a key names; nothing when it names none.
std::optional<QDate> dateOfDayKey(const QString &key);

} // namespace velk::shell
