/*
 * Looks up a guest by phone and adds a new one when nobody has it, as two coroutines sharing one
 * busy flag. Both check their guard, set m_busy, emit changed(), await the service and write the
 * outcome back with a second changed(). While either request runs canSearch() is false, so neither
 * a second search nor an add can start. Service failures end up as an Error value or as "not
 * found" instead of reaching the caller as exceptions.
 */
#include "till/forms/customer_search.h"

#include "core/http/http.h"
#include "core/service/api_rejected.h"
#include "till/forms/phone_rule.h"

#include <QPointer>

namespace velk::till {

namespace {

// A refusal is an answer with a status; anything else (no connection, a
// time-out, an answer that cannot be read) means the service was not heard.
enum class Outcome { Answered, Refused, Unheard };

} // namespace

CustomerSearch::CustomerSearch(const ServiceClient &api, QString organizationId, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_organizationId(std::move(organizationId))
    , m_phone(PhoneRule::prefix())
{}

void CustomerSearch::setPhone(const QString &phone)
{
    // An unchanged text emits nothing, so a listener that writes the field back on changed()
    // cannot start an endless loop.
    if (phone == m_phone)
        return;
    m_phone = phone;
    emit changed();
}

void CustomerSearch::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

bool CustomerSearch::canSearch() const
{
    return !m_busy && PhoneRule::isValid(m_phone);
}

QString CustomerSearch::guardSnapshot() const
{
    return m_notFound ? m_name.trimmed() : QString();
}

QCoro::Task<> CustomerSearch::search()
{
    if (!canSearch())
        co_return;
    m_busy = true;
    // The old result goes before the first changed(), so no listener sees the previous guest while
    // the new search runs.
    m_notFound = false;
    m_found.reset();
    m_error = Error::None;
    emit changed();

    // The request keeps its own copies: the dialog may go while it runs.
    QPointer self(this);
    TableRequests api = m_api;
    std::optional<LoyaltyCustomer> found;
    Outcome outcome = Outcome::Answered;
    try {
        found = co_await api.findCustomer(m_organizationId, m_phone.trimmed());
    } catch (const StatusFailure &) {
        outcome = Outcome::Refused;
    } catch (const ApiRejected &) {
        outcome = Outcome::Refused;
    } catch (const std::exception &) {
        outcome = Outcome::Unheard;
    }
    // QPointer turns null once this object is destroyed, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    m_busy = false;
    m_found = found;
    m_error = outcome == Outcome::Unheard ? Error::Offline : Error::None;
    // A refused lookup counts as nobody found and opens the add section; an unheard one does not,
    // because the guest may well exist.
    m_notFound = !m_found && m_error == Error::None;
    emit changed();
}

QCoro::Task<std::optional<LoyaltyCustomer>> CustomerSearch::add()
{
    if (!canAdd())
        co_return std::nullopt;
    // m_notFound is left alone here, so after a failed add the section and the typed name are
    // still there to try again.
    m_busy = true;
    m_error = Error::None;
    emit changed();

    QPointer self(this);
    TableRequests api = m_api;
    std::optional<LoyaltyCustomer> created;
    Error error = Error::None;
    try {
        created = co_await api.createCustomer(m_name.trimmed(), m_organizationId, m_phone.trimmed());
    } catch (const StatusFailure &) {
        error = Error::AddFailed;
    } catch (const ApiRejected &) {
        error = Error::AddFailed;
    } catch (const std::exception &) {
        error = Error::Offline;
    }
    if (!self)
        co_return std::nullopt;
    m_busy = false;
    m_error = error;
    emit changed();
    co_return created;
}

} // namespace velk::till
