/*
 * Reads a reservation row into the texts and flags of its card without ever failing: a missing or
 * mistyped field falls back to a default or is left out. The small readers above of() do the type
 * checks, and of() joins what they return into the detail line.
 */
#include "floor/bookings/reservation_face.h"

#include "core/numbers/format.h"
#include "floor/bookings/booking_list.h"
#include "i18n/reservations_l.h"
#include "i18n/string_table.h"

#include <QStringList>

#include <cmath>

namespace velk::floor {

namespace {

// A text key's value; empty when absent, null or not text.
QString textAt(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? json::toText(*it) : QString();
}

// The deposit in minor units, rounded half away from zero; 0 for anything
// that is not a finite number.
qint64 depositOf(const Json &row)
{
    const auto it = row.find("prepaid");
    if (it == row.end() || !it->is_number())
        return 0;
    // Integers are taken directly, as a double would lose exactness above 2^53.
    if (it->is_number_integer())
        return it->get<qint64>();
    const double value = it->get<double>();
    // The qint64 range ends near 9.22e18, and llround has no defined result beyond it, so such
    // values count as no deposit. Within it, 1250.5 gives 1251.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    return std::llround(value);
}

} // namespace

ReservationFace ReservationFace::of(const Json &row, const QString &currency)
{
    const ReservationsL &t = reservationsL();
    ReservationFace face;
    // A row that is not an object gives the default face: no id, no start, an empty detail, and
    // booked still true.
    if (!row.is_object())
        return face;
    face.id = BookingList::idOf(row);
    face.guestName = textAt(row, "guestName");
    const QDateTime start = QDateTime::fromString(textAt(row, "startsAt"), Qt::ISODateWithMs);
    if (start.isValid())
        face.startsAt = start.toLocalTime();
    const QString status = textAt(row, "status");
    // A row without a status counts as booked.
    face.booked = status.isEmpty() || status == u"booked";

    QStringList parts;
    const auto guests = row.find("guests");
    parts << (guests != row.end() && guests->is_number() ? json::toText(*guests) : QStringLiteral("1"));
    const QString table = textAt(row, "tableName");
    parts << (table.isEmpty() ? t.anyTable : table);
    const QString kind = textAt(row, "kind");
    if (kind == u"banquet")
        parts << t.banquet;
    else if (kind == u"hold")
        parts << t.hold;
    if (const qint64 deposit = depositOf(row); deposit > 0) {
        QString amount = formatMoney(deposit);
        if (!currency.isEmpty())
            amount += u' ' + currency;
        parts << fmt(t.depositPaid, {{QStringLiteral("amount"), amount}});
    }
    for (const char *key : {"guestPhone", "note"}) {
        if (const QString text = textAt(row, key); !text.isEmpty())
            parts << text;
    }
    face.detail = parts.join(QStringLiteral(" · "));
    return face;
}

} // namespace velk::floor
