/*
 * Keeps a list's rows in step with the list cache and tells the screen through changed(). Every
 * load goes through fetch(), which shows the cached copy, refreshes it from the service and shows
 * the cache again, so rows are only ever taken from the cache. The load error is set only when
 * that leaves nothing to show.
 */
#include "floor/bookings/booking_list.h"

#include "till/refusal_or.h"

#include <QPointer>

namespace velk::floor {

BookingList::BookingList(ListCaches &lists, QString name, ListCaches::Fetch fetch, QString noConnection,
                         QObject *parent)
    : QObject(parent)
    , m_lists(lists)
    , m_name(std::move(name))
    , m_fetch(std::move(fetch))
    , m_noConnection(std::move(noConnection))
{}

std::optional<QString> BookingList::idOf(const Json &row)
{
    if (!row.is_object())
        return std::nullopt;
    const auto it = row.find("id");
    if (it == row.end() || !it->is_string())
        return std::nullopt;
    const QString id = json::toText(*it);
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

// False when the cache has no copy; the rows and the error then stay as they were and nothing is
// emitted.
bool BookingList::showCached()
{
    auto cached = m_lists.cached(m_name);
    if (!cached)
        return false;
    m_rows = std::move(*cached);
    m_loadError.reset();
    Q_EMIT changed();
    return true;
}

QCoro::Task<> BookingList::load()
{
    co_await fetch(false);
}

QCoro::Task<> BookingList::reloadAfterChange()
{
    co_await fetch(true);
}

QCoro::Task<> BookingList::fetch(bool afterChange)
{
    // The list may be destroyed while the refresh is awaited, so no member may be touched after it
    // until this pointer is checked.
    QPointer<BookingList> self(this);
    const quint64 generation = ++m_generation;
    showCached();
    auto refreshing =
        afterChange ? m_lists.refreshAfterChange(m_name, m_fetch) : m_lists.refresh(m_name, m_fetch);
    const bool current = co_await std::move(refreshing);
    if (!self)
        co_return;
    // showCached() comes first because it must run whatever the refresh returned. The error needs
    // all three to fail: with loads 1 and 2 under way, a failing load 1 stays silent and leaves
    // the verdict to load 2.
    if (showCached() || current || generation != m_generation)
        co_return;
    m_loadError = m_noConnection;
    Q_EMIT changed();
}

QCoro::Task<> BookingList::retry()
{
    m_loadError.reset();
    Q_EMIT changed();
    co_await load();
}

QString BookingList::failureText(const std::exception_ptr &failure) const
{
    return till::refusalOr(failure, m_noConnection);
}

} // namespace velk::floor
