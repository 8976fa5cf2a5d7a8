/*
 * Turns a history period into the UTC instants a request carries.
 */
#include "office/stock_period.h"

#include <QTimeZone>

namespace velk::office {

StockRange StockRange::of(StockPeriod period, const QDateTime &now)
{
    if (period == StockPeriod::All)
        return {};
    const QDateTime end(now.toLocalTime().date().addDays(1), QTime(0, 0), Qt::LocalTime);
    // With Week and now on 10 May, end is 11 May 00:00 and the start 4 May 00:00.
    const qint64 hours = period == StockPeriod::Today ? 24 : period == StockPeriod::Week ? 7 * 24 : 30 * 24;
    return {end.addSecs(-hours * 3600).toUTC(), end.toUTC()};
}

} // namespace velk::office
