#pragma once

#include "core/service/service_client.h"
#include "core/table_tab.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace velk::sync {
class OrdersFeed;
} // namespace velk::sync

namespace velk::floor {

// Every table action reads the table's tab through here. A tap on a busy
// table starts the request at once (prefetch) so that the sheet and the
// action share it; the action takes it when it is less than 30 s old, and
// only once. A failure of the request is classified here, in one place:
// a refusal is the service's word; anything else (no connection, a time-out,
// a server error, an answer that does not read as a tab) falls back to the
// device's copy where the action allows it.
class TabReader
{
public:
    static constexpr qint64 kFreshMs = 30'000;

    struct Result
    {
        std::optional<TableTab> tab;
        QString failure; // what to show when there is no tab
    };

    // `feed` keeps the device's copy of each tab read and gives it offline.
    TabReader(OrdersFeed &feed, ServiceClient api);
    ~TabReader();

    // Starts the request and keeps it, replacing an older one; its failure
    // is never reported by itself.
    void prefetch(const QString &tableId);
    // The kept request for the table has its answer (or its failure).
    bool prefetchLanded(const QString &tableId) const;
    // The tab, or the text that says why there is none. A tab the service
    // gave is kept as the device's copy.
    QCoro::Task<Result> read(QString tableId, bool allowOffline);

private:
    struct Pending;
    static QCoro::Task<> fetch(ServiceClient api, QString tableId, std::shared_ptr<Pending> pending);
    static QCoro::Task<Json> land(std::shared_ptr<Pending> pending);

    OrdersFeed &m_feed;
    ServiceClient m_api;
    QHash<QString, std::shared_ptr<Pending>> m_prefetched;
};

} // namespace velk::floor
