#pragma once

#include "core/json.h"
#include "platform/namespaces.h"
#include "sync/single_flight.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace velk::core {
class ServiceClient;
} // namespace velk::core

namespace velk::sync {

class OfflineStore;

// Named lists the screens keep for the store's location (the roster, holds,
// deliveries, banquets, open tabs as "tab.<tableId>", …), in memory and on the
// device, so a screen opened without the service still shows the last ones.
//
// Reached as OfflineStore::lists(). changed() fires when a list held changes;
// a screen that shows a cached list listens here and reads its own name.
class ListCaches : public QObject
{
    Q_OBJECT
public:
    // Fetches a list with a client bound to the store's location.
    using Fetch = std::function<QCoro::Task<Json>(ServiceClient)>;
    using Edit = std::function<QList<Json>(QList<Json>)>;

    explicit ListCaches(OfflineStore &store);

    // From memory, else from the device (then kept in memory); none when
    // neither holds it or no location was started.
    std::optional<QList<Json>> cached(const QString &name);
    // From memory only; never reads the device.
    std::optional<QList<Json>> held(const QString &name) const;
    // Off memory and the device.
    void forget(const QString &name);
    // Fetches the list and keeps it when it changed; true when the cache is
    // current. A call while the same list is fetched shares that fetch.
    QCoro::Task<bool> refresh(QString name, Fetch fetch);
    // As refresh, for a caller that has just changed the list at the service:
    // a fetch already under way may have been answered before that change, so
    // it is waited out and the list fetched again.
    QCoro::Task<bool> refreshAfterChange(QString name, Fetch fetch);
    // A fetch of the list is under way.
    bool isRefreshing(const QString &name) const;
    // Fetches each list as refresh() does, side by side and in the
    // background, and tells changed() once for them all: when the last has
    // ended, if any list changed (a summary's open tabs are one repaint, not
    // one per table). A list already being fetched is left to that fetch.
    void refreshTogether(QList<std::pair<QString, Fetch>> fetches);
    // The edit gets a copy of the cached list (empty when none); its result
    // replaces the list in memory and on the device.
    void patch(const QString &name, const Edit &edit);

Q_SIGNALS:
    void changed();

private:
    friend class OfflineStore; // start and clear replace the lists

    // Fetches started together: how many still run, whether one changed its
    // list, and the state they belong to.
    struct Burst
    {
        int running = 1; // the starting itself, until every fetch is under way
        bool changed = false;
        quint64 epoch = 0;
    };

    void restore(QList<std::pair<QString, QList<Json>>> lists);
    // A changed list tells changed() at once, or marks the burst.
    QCoro::Task<bool> runFetch(QString name, Fetch fetch, std::shared_ptr<Burst> burst = {});
    QCoro::Task<> fetchInBurst(std::shared_ptr<SingleFlight<bool>> flight, QString name, Fetch fetch,
                               std::shared_ptr<Burst> burst);
    void leaveBurst(Burst &burst);

    OfflineStore &m_store;
    QHash<QString, QList<Json>> m_lists;
    QHash<QString, std::shared_ptr<SingleFlight<bool>>> m_flights;
};

} // namespace velk::sync
