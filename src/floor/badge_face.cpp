/*
 * Builds the badge from a mark chosen by the reservation's kind, the start time with two digits
 * for hour and minute, and a colour that depends on the given moment.
 */
#include "floor/badge_face.h"

#include "i18n/floor_l.h"

namespace velk::floor {

BadgeFace BadgeFace::of(const TableReservation &reservation, const QDateTime &now)
{
    const FloorL &t = floorL();
    const QString mark = reservation.kind == QLatin1String("banquet") ? t.banquetBadge : t.reservationBadge;
    const QTime time = reservation.startsAt.time();
    const QString clock = QStringLiteral("%1:%2")
                              .arg(time.hour(), 2, 10, QLatin1Char('0'))
                              .arg(time.minute(), 2, 10, QLatin1Char('0'));
    // Strictly later, so at the booked moment itself the badge is still yellow.
    const bool late = now > reservation.startsAt;
    return {mark + u' ' + clock, late ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0xD6, 0x0A)};
}

} // namespace velk::floor
