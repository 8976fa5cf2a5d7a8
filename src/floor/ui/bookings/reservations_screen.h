#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_cards_page.h"
#include "kit/screen_namespaces.h"

#include <QList>

#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace velk::kit {
class BarButton;
class OfficeLoadError;
class ToastHost;
} // namespace velk::kit

namespace velk::floor {

class BookingCard;
class Reservations;

// The location's bookings: the last list at once from the store, then the
// service's; a booked guest marked arrived or not come, or the booking
// cancelled; new table bookings with an optional deposit. Online only: the
// list shows without the service, every change needs it. Its toasts show on
// its own host.
class ReservationsScreen : public OfficeCardsPage
{
    Q_OBJECT
public:
    ReservationsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~ReservationsScreen() override;

    Reservations *reservations() const { return m_reservations; }
    QList<BookingCard *> cards() const { return m_cards; }
    BarButton *addButton() const { return m_add; }

    // The new-booking page, then the booking sent.
    QCoro::Task<> addReservation();

private:
    ReservationsScreen(ServiceClient api, RosterUser user, BarButton *add, QWidget *parent);
    void refresh();
    void retranslate();

    ServiceClient m_api;
    RosterUser m_user;
    Reservations *m_reservations;
    BarButton *m_add;
    ToastHost *m_toasts = nullptr;
    QList<BookingCard *> m_cards;
};

} // namespace velk::floor
