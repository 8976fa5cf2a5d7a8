/*
 * Loads the debts that waiters owe the till and settles them one at a time. A load shows the
 * cached list first, then asks the service through the list cache and shows what the cache holds
 * afterwards. Settling sends one request and, on success, runs the same load again. Both are
 * coroutines that can outlive the object, so each checks a guarded pointer after a wait before it
 * touches a member.
 */
#include "till/debts/waiter_debts.h"

#include "core/service/table_requests.h"
#include "i18n/string_table.h"
#include "i18n/waiter_debts_l.h"
#include "sync/list_caches.h"
#include "till/refusal_or.h"

#include <QPointer>

#include <memory>

namespace velk::till {

WaiterDebts::WaiterDebts(ListCaches &lists, ServiceClient api, RosterUser user, QObject *parent)
    : QObject(parent)
    , m_lists(lists)
    , m_api(std::move(api))
    , m_user(std::move(user))
{}

QString WaiterDebts::cacheName(const QString &userId)
{
    return QStringLiteral("debts.") + userId;
}

// A missing, non-text or empty id counts as none, which keeps such a debt from being sent or
// marked as under way.
std::optional<QString> WaiterDebts::idOf(const Json &debt)
{
    const auto it = debt.find("id");
    if (it == debt.end() || !it->is_string())
        return std::nullopt;
    const QString id = QString::fromStdString(it->get<std::string>());
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

bool WaiterDebts::isAccepting(const Json &debt) const
{
    const auto id = idOf(debt);
    return id && m_accepting.contains(*id);
}

// Showing a list also clears the load error, so the two are not on show together. Without a cached
// list nothing changes and no signal is sent.
void WaiterDebts::showCached()
{
    if (auto cached = m_lists.cached(cacheName(m_user.id))) {
        m_debts = std::move(*cached);
        m_loadError.reset();
        Q_EMIT changed();
    }
}

QCoro::Task<> WaiterDebts::load()
{
    co_await fetchDebts(false);
}

QCoro::Task<> WaiterDebts::fetchDebts(bool afterChange)
{
    QPointer<WaiterDebts> self(this);
    showCached();
    // Shared with the fetch below, so the reason for a failed request is still at hand when the
    // error text is made.
    auto failure = std::make_shared<std::exception_ptr>();
    const QString userId = m_user.id;
    // Named, not temporaries of the co_await: they must outlive the wait.
    const ListCaches::Fetch fetch = [failure, userId](ServiceClient client) -> QCoro::Task<Json> {
        std::exception_ptr error;
        try {
            co_return co_await TableRequests(client).fetchWaiterDebts(userId);
        } catch (const std::exception &) {
            error = std::current_exception();
        }
        *failure = error;
        // Thrown on after being noted, so the list cache also learns that the fetch failed.
        std::rethrow_exception(error);
    };
    auto refreshing = afterChange ? m_lists.refreshAfterChange(cacheName(userId), fetch)
                                  : m_lists.refresh(cacheName(userId), fetch);
    const bool current = co_await std::move(refreshing);
    if (!self)
        co_return;
    // Any cached list wins over a failure: the old list stays on show, and the error appears only
    // when there is nothing to show.
    if (m_lists.cached(cacheName(userId))) {
        showCached();
    } else if (!current) {
        // An answer that is not a list of debts fails like no answer.
        m_loadError = refusalOr(*failure, waiterDebtsL().noConnection);
        Q_EMIT changed();
    }
}

QCoro::Task<> WaiterDebts::retry()
{
    m_loadError.reset();
    Q_EMIT changed();
    co_await load();
}

QCoro::Task<> WaiterDebts::accept(Json debt)
{
    // A second press while the same debt is being settled ends here, so one settlement is not sent
    // twice at once.
    const auto id = idOf(debt);
    if (!id || m_accepting.contains(*id))
        co_return;
    QPointer<WaiterDebts> self(this);
    m_accepting.insert(*id);
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        co_await TableRequests(m_api).settleWaiterDebt(*id, m_user.id);
    } catch (const std::exception &) {
        // Kept rather than handled here, so success and failure both pass the check below before a
        // member is used.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        Q_EMIT failed(refusalOr(failure, waiterDebtsL().noConnection));
        m_accepting.remove(*id);
        Q_EMIT changed();
        co_return;
    }
    const auto waiter = debt.find("waiterName");
    const QString name = waiter != debt.end() && waiter->is_string()
                             ? QString::fromStdString(waiter->get<std::string>())
                             : QString();
    Q_EMIT accepted(fmt(waiterDebtsL().accepted, {{QStringLiteral("waiter"), name}}));
    // The button is free again only once the list without the debt is shown;
    // a load that began before the settling would still show it.
    co_await fetchDebts(true);
    if (!self)
        co_return;
    m_accepting.remove(*id);
    Q_EMIT changed();
}

} // namespace velk::till
