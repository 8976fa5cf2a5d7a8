/*
 * Reads a walk-in entry into what its card shows, with the waiting time measured against the
 * caller's `now`. Missing or mistyped fields are left out instead of failing.
 */
#include "floor/bookings/waitlist_face.h"

#include "floor/bookings/booking_list.h"

#include <QStringList>

namespace velk::floor {

namespace {

QString textAt(const Json &entry, const char *key)
{
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? json::toText(*it) : QString();
}

} // namespace

WaitlistFace WaitlistFace::of(const Json &entry, const QDateTime &now)
{
    WaitlistFace face;
    if (!entry.is_object())
        return face;
    face.id = BookingList::idOf(entry);
    face.guestName = textAt(entry, "guestName");
    // Without a valid time the face's waiting minutes are left unset here. Whole minutes are
    // counted, so 119 seconds give 1, and a joining time ahead of `now` gives 0.
    const QDateTime joined = QDateTime::fromString(textAt(entry, "createdAt"), Qt::ISODateWithMs);
    // A clock a little behind the service's counts as no wait yet.
    if (joined.isValid())
        face.waitingMinutes = std::max<qint64>(0, joined.secsTo(now) / 60);
    QStringList parts;
    const auto guests = entry.find("guests");
    if (guests != entry.end() && guests->is_number())
        parts << json::toText(*guests);
    for (const char *key : {"guestPhone", "note"}) {
        if (const QString text = textAt(entry, key); !text.isEmpty())
            parts << text;
    }
    face.detail = parts.join(QStringLiteral(" · "));
    return face;
}

} // namespace velk::floor
