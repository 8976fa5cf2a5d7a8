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
    if (const auto cached = m_lists.cached(name)) {
        m_rows = cached;
        m_error.reset();
        Q_EMIT changed();
    }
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
    if (const auto cached = m_lists.cached(name)) {
        m_rows = cached;
        m_error.reset();
    } else if (!refreshed) {
        m_error = refusal->value_or(m_noConnection);
    }
    Q_EMIT changed();
}

} // namespace velk::office
