/*
 * Formats a signed number of minutes as a short clock; a value that is not finite reads as 0:00.
 */
#include "kitchen/display/kds_clock_text.h"

#include "i18n/floor_l.h"
#include "i18n/string_table.h"

#include <cmath>

namespace velk::kitchen {

QString kdsClockText(double minutes)
{
    // Rounding to seconds comes before the split, so 59.999 minutes becomes 3600 seconds and takes
    // the hour form instead of showing 59:60.
    const qint64 seconds = std::isfinite(minutes) ? std::llround(minutes * 60) : 0;
    const QString sign = seconds < 0 ? QStringLiteral("\u2212") : QString();
    const qint64 whole = std::abs(seconds);
    if (whole < 3600)
        return sign + QString::number(whole / 60) + u':' +
               QStringLiteral("%1").arg(whole % 60, 2, 10, QChar(u'0'));
    const qint64 hours = std::llround(double(whole) / 3600.0);
    return sign + fmt(floorL().hours, {{QStringLiteral("n"), QString::number(hours)}});
}

} // namespace velk::kitchen
