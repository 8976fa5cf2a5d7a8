#pragma once

#include "core/json.h"
#include "platform/namespaces.h"
#include "sync/list_caches.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

// A page's list kept in the store's list cache, for the office pages that
// work without the service: the cached copy shows at once, the service's
// answer replaces it, and an error shows only when nothing was ever cached
// for that name. Loads are numbered, so only the latest one reaches the page:
// a late answer for a list no longer asked for neither shows nor sets the
// error.
class CachedListLoad : public QObject
{
    Q_OBJECT
public:
    // `noConnection`: the error for any failure but a refusal, and for a
    // refresh the page joined without learning why it failed.
    CachedListLoad(sync::ListCaches &lists, QString noConnection, QObject *parent = nullptr);

    const std::optional<QList<Json>> &rows() const { return m_rows; }
    const std::optional<QString> &error() const { return m_error; }
    // The name of the list shown or asked for last.
    const QString &name() const { return m_name; }
    // A fetch of that list is under way (this load's or one it joined).
    bool isRefreshing() const { return m_lists.isRefreshing(m_name); }

    // Shows the list under `name` from the cache (none: the spinner) and
    // refreshes it with `fetch`; `afterChange` for a caller that has just
    // changed the list at the service (a fetch under way is waited out and
    // the list fetched again). changed() tells every step that shows.
    QCoro::Task<> load(QString name, sync::ListCaches::Fetch fetch, bool afterChange = false);
    // Forgets what was shown (a page that switches lists shows its spinner)
    // and drops the answers of loads already under way.
    void clear();

Q_SIGNALS:
    void changed();

private:
    void show(const std::optional<QList<Json>> &rows, const std::optional<QString> &error);

    sync::ListCaches &m_lists;
    QString m_noConnection;
    QString m_name;
    std::optional<QList<Json>> m_rows;
    std::optional<QString> m_error;
    quint64 m_generation = 0;
};

} // namespace velk::office
