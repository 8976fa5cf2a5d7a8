/*
 * Sends status changes and new bookings to the service, while BookingList does the loading and
 * caching. Each write follows the same path: await the request, keep any exception, check that the
 * list still exists, report a failure through failed(), and reload.
 */
#include "floor/bookings/reservations.h"

#include "core/service/table_requests.h"
#include "i18n/reservations_l.h"

#include <QPointer>

namespace velk::floor {

Reservations::Reservations(ListCaches &lists, ServiceClient api, RosterUser user, QObject *parent)
    : BookingList(
          lists, kCacheName,
          [](ServiceClient client) -> QCoro::Task<Json> {
              co_return co_await TableRequests(client).fetchReservations();
          },
          reservationsL().noConnection, parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{}

QCoro::Task<> Reservations::setStatus(QString id, QString status)
{
    QPointer<Reservations> self(this);
    // Kept for later because a catch handler may not co_await, and the list must be checked before
    // anything is emitted.
    std::exception_ptr failure;
    try {
        co_await TableRequests(m_api).setReservationStatus(id, status);
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        Q_EMIT failed(failureText(failure));
    co_await reloadAfterChange();
}

QCoro::Task<> Reservations::add(ReservationFields fields)
{
    // m_saving is set before the first suspension, so a second call made meanwhile returns here
    // and sends no duplicate booking.
    if (m_saving)
        co_return;
    QPointer<Reservations> self(this);
    m_saving = true;
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        co_await TableRequests(m_api).createReservation(fields.body(m_user.id));
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        Q_EMIT failed(failureText(failure));
    else
        co_await reloadAfterChange();
    // Checked again because the list may have gone during the reload or while failed() was
    // handled. m_saving drops only now, so after a success the screen stays busy until the reload
    // has ended.
    if (!self)
        co_return;
    m_saving = false;
    Q_EMIT changed();
}

} // namespace velk::floor
