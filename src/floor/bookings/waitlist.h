#pragma once

#include "core/service/service_client.h"
#include "floor/bookings/booking_list.h"

#include <QSet>

namespace velk::floor {

// A party the add form gives back: every text trimmed.
struct WaitlistParty
{
    QString guestName;
    QString guestPhone;
    int guests = 2;
    QString note;
};

// The walk-in queue of the location: parties waiting for a table, seated,
// gone or cancelled from here. Its requests name no user; nothing is queued.
class Waitlist : public BookingList
{
    Q_OBJECT
public:
    static inline const QString kCacheName = QStringLiteral("waitlist");

    explicit Waitlist(ListCaches &lists, ServiceClient api, QObject *parent = nullptr);

    // The entry's change is under way, from the tap until its request and,
    // after success, the reload have ended.
    bool isInFlight(const QString &id) const { return m_inFlight.contains(id); }

    // One change per entry at a time; a second tap meanwhile sends nothing.
    QCoro::Task<> setStatus(QString id, QString status);
    // An empty phone or note goes as null.
    QCoro::Task<> add(WaitlistParty party);

private:
    ServiceClient m_api;
    QSet<QString> m_inFlight;
};

} // namespace velk::floor
