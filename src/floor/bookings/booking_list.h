#pragma once

#include "core/json.h"
#include "platform/namespaces.h"
#include "sync/list_caches.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace velk::floor {

// A bookings list the service keeps (the reservations, the walk-in queue),
// shown from the store's list cache at once and refreshed behind it, so the
// last copy shows without the service. Writes go straight to the service and
// are never queued; a screen owns its list, and an answer that comes after
// the screen is gone changes nothing.
class BookingList : public QObject
{
    Q_OBJECT
public:
    // `name` is the list cache's name; `noConnection` what a load that found
    // nothing to show says.
    BookingList(ListCaches &lists, QString name, ListCaches::Fetch fetch, QString noConnection,
                QObject *parent = nullptr);

    // None until a cached copy or the first answer is there.
    const std::optional<QList<Json>> &rows() const { return m_rows; }
    const std::optional<QString> &loadError() const { return m_loadError; }

    // The cached list at once, then the service's, then the cache again.
    QCoro::Task<> load();
    // Clears the error (the spinner shows), then loads.
    QCoro::Task<> retry();

    // A row's text id, none when it has none.
    static std::optional<QString> idOf(const Json &row);

Q_SIGNALS:
    void changed();
    // A write failed: the service's refusal, else the no-connection text.
    void failed(const QString &text);

protected:
    // After a write the service took: a fetch already under way may hold the
    // list from before it.
    QCoro::Task<> reloadAfterChange();
    QString failureText(const std::exception_ptr &failure) const;

private:
    QCoro::Task<> fetch(bool afterChange);
    bool showCached();

    ListCaches &m_lists;
    QString m_name;
    ListCaches::Fetch m_fetch;
    QString m_noConnection;
    std::optional<QList<Json>> m_rows;
    std::optional<QString> m_loadError;
    // Only the latest load may say it found nothing.
    quint64 m_generation = 0;
};

} // namespace velk::floor
