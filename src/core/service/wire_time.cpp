/*
 * Formats dates and moments as text, each function fixing its own zone and precision.
 */
#include "core/service/wire_time.h"

namespace velk::core {

namespace wire {

QString dayKey(QDate date)
{
    // Month 3 is padded to "03", while the year is written without padding.
    return QString::number(date.year()) + u'-' + QStringLiteral("%1").arg(date.month(), 2, 10, QChar(u'0')) +
           u'-' + QStringLiteral("%1").arg(date.day(), 2, 10, QChar(u'0'));
}

QString monthKey(QDate date)
{
    return date.toString(Qt::ISODate).left(7);
}

QString utcIso(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

QString localIso(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

} // namespace wire

} // namespace velk::core
