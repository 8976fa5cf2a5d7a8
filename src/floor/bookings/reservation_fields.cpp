/*
 * Builds the JSON body that Reservations::add sends for a new booking.
 */
#include "floor/bookings/reservation_fields.h"

#include "core/service/wire_time.h"

namespace velk::floor {

Json ReservationFields::body(const QString &userId) const
{
    Json out = Json::object();
    // No table is sent as an explicit null, so the key is always present.
    out["tableId"] = tableId ? Json(json::toStd(*tableId)) : Json(nullptr);
    out["guestName"] = json::toStd(guestName);
    out["guestPhone"] = json::toStd(guestPhone);
    out["guests"] = guests;
    out["startsAt"] = json::toStd(wire::utcIso(startsAt));
    out["note"] = note.isEmpty() ? Json(nullptr) : Json(json::toStd(note));
    // Zero or a negative deposit leaves out all three keys, whatever prepaidMethod holds.
    if (prepaid > 0) {
        out["prepaid"] = prepaid;
        out["prepaidMethod"] = json::toStd(prepaidMethod);
        out["userId"] = json::toStd(userId);
    }
    return out;
}

} // namespace velk::floor
