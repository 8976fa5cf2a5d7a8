/*
 * Converts between instants, calendar dates and text day keys on a clock fixed at UTC+5. Instants
 * pass through toTashkent and come out as a key. Functions that take a key parse it with
 * dateOfDayKey first, so a malformed key gives an empty result. No state is kept.
 */
#include "shell/business_day.h"

#include <QStringList>
#include <QTimeZone>

namespace velk::shell {

QString twoDigits(int n)
{
    return n >= 10 ? QString::number(n) : QStringLiteral("0") + QString::number(n);
}

QDateTime toTashkent(const QDateTime &instant)
{
    // The instant itself is shifted: 2024-03-10 20:30 UTC becomes 2024-03-11 01:30. Use the result
    // only to read fields; converting it again would shift it twice.
    QDateTime utc = instant.toUTC().addSecs(kBusinessOffsetSeconds);
    utc.setTimeSpec(Qt::UTC);
    return utc;
}

QString calendarDayKey(const QDate &date)
{
    return QString::number(date.year()) + u'-' + twoDigits(date.month()) + u'-' + twoDigits(date.day());
}

QString calendarDayKey(const QDateTime &dateTime)
{
    return calendarDayKey(dateTime.date());
}

QString tashkentDayKey(const QDateTime &instant)
{
    return calendarDayKey(toTashkent(instant).date());
}

std::optional<QDate> dateOfDayKey(const QString &key)
{
    // Empty parts are kept, so a leading hyphen makes four parts and the key is refused.
    const QStringList parts = key.split(u'-');
    if (parts.size() != 3)
        return std::nullopt;
    int fields[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString &part = parts[i];
        // Whole numbers only: no sign, no blanks, nothing that toInt would forgive.
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        // At most nine digits arrive here, so the value stays below the int limit.
        fields[i] = part.toInt();
    }
    // Padding is not required: "2024-3-5" names the same date as "2024-03-05", though the two
    // differ as text.
    const QDate date(fields[0], fields[1], fields[2]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> tashkentDayStart(const QString &key)
{
    const std::optional<QDate> date = dateOfDayKey(key);
    if (!date)
        return std::nullopt;
    return QDateTime(*date, QTime(0, 0), QTimeZone::utc()).addSecs(-kBusinessOffsetSeconds);
}

std::optional<QString> addDayKeys(const QString &key, int n)
{
    const std::optional<QDate> date = dateOfDayKey(key);
    if (!date)
        return std::nullopt;
    // 2024-02-28 plus 2 gives 2024-03-01, as 2024 has a 29 February.
    const QDate moved = date->addDays(n);
    if (!moved.isValid())
        return std::nullopt;
    return calendarDayKey(moved);
}

std::optional<int> weekdayOfKey(const QString &key)
{
    const std::optional<QDate> date = dateOfDayKey(key);
    if (!date)
        return std::nullopt;
    return date->dayOfWeek();
}

QString ddmm(const QString &key)
{
    const std::optional<QDate> date = dateOfDayKey(key);
    if (!date)
        return {};
    return twoDigits(date->day()) + u'.' + twoDigits(date->month());
}

QString ddmmyyyy(const QDate &date)
{
    return twoDigits(date.day()) + u'.' + twoDigits(date.month()) + u'.' + QString::number(date.year());
}

QString ddmmyyyy(const QDateTime &dateTime)
{
    return ddmmyyyy(dateTime.date());
}

} // namespace velk::shell
