#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "floor/bookings/booking_list.h"
#include "floor/bookings/reservation_fields.h"

namespace velk::floor {

// The location's reservations, every kind the service lists, in its order:
// their status changes and new table bookings. Nothing is queued.
class Reservations : public BookingList
{
    Q_OBJECT
public:
    static inline const QString kCacheName = QStringLiteral("reservations");

    Reservations(ListCaches &lists, ServiceClient api, RosterUser user, QObject *parent = nullptr);

    // A booking is being sent: the screen takes no other meanwhile.
    bool isSaving() const { return m_saving; }

    // Sends the status; the list loads again whatever the answer.
    QCoro::Task<> setStatus(QString id, QString status);
    // Sends the booking, then loads the list again once it is taken.
    QCoro::Task<> add(ReservationFields fields);

private:
    ServiceClient m_api;
    RosterUser m_user;
    bool m_saving = false;
};

} // namespace velk::floor
