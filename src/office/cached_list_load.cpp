#include "office/cached_list_load.h"

#include "core/service/api_rejected.h"
#include "core/service/service_client.h"

#include <QPointer>

#include <exception>
#include <memory>

namespace velk::office {

CachedListLoad::CachedListLoad(sync::ListCaches &lists, QString noConnection, QObject *parent)
    : QObject(parent)
    , m_lists(lists)
    , m_noConnection(std::move(noConnection))
{}

void CachedListLoad::clear()
{
    ++m_generation;
    m_rows.reset();
    m_error.reset();
    Q_EMIT changed();
}

QCoro::Task<> CachedListLoad::load(QString name, sync::ListCaches::Fetch fetch, bool afterChange)
{
    const quint64 generation = ++m_generation;
    m_name = name;
    if (const auto cached = m_lists.cached(name))
        show(cached, std::nullopt);
    // What the fetch was refused with; a refresh this load only joined
    // leaves it empty, and the failure reads as no connection.
    auto refusal = std::make_shared<std::optional<QString>>();
    const sync::ListCaches::Fetch remembering = [refusal, fetch](ServiceClient client) -> QCoro::Task<Json> {
        try {
            co_return co_await fetch(client);
        } catch (const ApiRejected &refused) {
            *refusal = refused.text();
            throw;
        }
    };
    QPointer<CachedListLoad> self(this);
    auto refreshing =
        afterChange ? m_lists.refreshAfterChange(name, remembering) : m_lists.refresh(name, remembering);
    const bool refreshed = co_await std::move(refreshing);
    if (!self || generation != m_generation)
        co_return;
    if (const auto cached = m_lists.cached(name))
        show(cached, std::nullopt);
    else if (!refreshed)
        show(std::nullopt, refusal->value_or(m_noConnection));
    else
        show(m_rows, m_error);
}

void CachedListLoad::show(const std::optional<QList<Json>> &rows, const std::optional<QString> &error)
{
    // The cache hands back the list it keeps, shared, while it is unchanged:
    // the page hears only of another list or another error, so a refresh
    // that brings the same rows makes none of them again.
    const bool sameRows =
        rows.has_value() == m_rows.has_value() &&
        (!rows || (rows->constData() == m_rows->constData() && rows->size() == m_rows->size()));
    if (sameRows && error == m_error)
        return;
    m_rows = rows;
    m_error = error;
    Q_EMIT changed();
}

} // namespace velk::office
