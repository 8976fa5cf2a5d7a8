/*
 * Converts a service entry into a timesheet line with local times, and formats its times and days
 * as text. Both clock times pass through localMoment(), which yields nothing for a missing or
 * unreadable value; for the clock-out that means an open entry.
 */
#include "office/attendance_line.h"

#include "office/stock_captions.h"

namespace velk::office {

namespace {

// The text is parsed as an ISO date and time, and the instant is then shifted to the machine's
// time zone, which can move it to another day.
std::optional<QDateTime> localMoment(const Json &entry, const char *key)
{
    const auto it = entry.is_object() ? entry.find(key) : entry.end();
    if (it == entry.end() || !it->is_string())
        return std::nullopt;
    const QDateTime at =
        QDateTime::fromString(QString::fromStdString(it->get<std::string>()), Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at.toLocalTime();
}

// Pads to two digits: 7 gives "07", 12 stays "12".
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString clock(const QDateTime &at)
{
    return two(at.time().hour()) + u':' + two(at.time().minute());
}

} // namespace

AttendanceLine AttendanceLine::fromJson(const Json &entry)
{
    return {.id = memberText(entry, "id"),
            .name = memberText(entry, "userName"),
            .position = memberText(entry, "positionName"),
            .clockedInAt = localMoment(entry, "clockedInAt").value_or(QDateTime()),
            .clockedOutAt = localMoment(entry, "clockedOutAt")};
}

QString AttendanceLine::times(const QString &notClosedYet) const
{
    return clock(clockedInAt) + QStringLiteral(" – ") + (clockedOutAt ? clock(*clockedOutAt) : notClosedYet);
}

QString AttendanceLine::dayKey(QDate day)
{
    return QString::number(day.year()) + u'-' + two(day.month()) + u'-' + two(day.day());
}

QString AttendanceLine::dayLabel(QDate day)
{
    return two(day.day()) + u'.' + two(day.month()) + u'.' + QString::number(day.year());
}

} // namespace velk::office
