/*
 * Sends changes of the walk-in queue to the service and reloads the list through BookingList once
 * one is taken. After a failure the rows stay as they are and failed() carries the text. Status
 * changes are guarded per entry through m_inFlight, while add() has no such guard.
 */
#include "floor/bookings/waitlist.h"

#include "core/service/table_requests.h"
#include "i18n/waitlist_l.h"

#include <QPointer>

namespace velk::floor {

namespace {

std::optional<QString> orNone(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

Waitlist::Waitlist(ListCaches &lists, ServiceClient api, QObject *parent)
    : BookingList(
          lists, kCacheName,
          [](ServiceClient client) -> QCoro::Task<Json> {
              co_return co_await TableRequests(client).fetchWaitlist();
          },
          waitlistL().noConnection, parent)
    , m_api(std::move(api))
{}

QCoro::Task<> Waitlist::setStatus(QString id, QString status)
{
    // The id is inserted before the first suspension, so a second call for the same entry stops
    // here while other entries go ahead.
    if (m_inFlight.contains(id))
        co_return;
    QPointer<Waitlist> self(this);
    m_inFlight.insert(id);
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        co_await TableRequests(m_api).setWaitlistStatus(id, status);
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        Q_EMIT failed(failureText(failure));
    else
        co_await reloadAfterChange();
    // The reload is a second wait during which the list may go, so it is checked again before
    // m_inFlight is touched.
    if (!self)
        co_return;
    // Reached after success and failure alike; otherwise the entry would refuse further changes
    // for as long as the list lives.
    m_inFlight.remove(id);
    Q_EMIT changed();
}

QCoro::Task<> Waitlist::add(WaitlistParty party)
{
    QPointer<Waitlist> self(this);
    std::exception_ptr failure;
    try {
        co_await TableRequests(m_api).addToWaitlist(party.guestName, orNone(party.guestPhone), party.guests,
                                                    orNone(party.note));
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        Q_EMIT failed(failureText(failure));
    else
        co_await reloadAfterChange();
}

} // namespace velk::floor
