#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::sync {
class ListCaches;
}

namespace velk::till {

// The cash that waiters took at their tables and still owe the till, as the
// service lists it for the signed-in user, and its settling. The last list
// is kept in the store's list cache under the user's own name, so it shows
// without the service; settling is online only and queues nothing. Owned by
// its screen: an answer that comes after the screen is gone changes nothing.
class WaiterDebts : public QObject
{
    Q_OBJECT
public:
    // `lists` is the store's list cache the last list is kept in.
    WaiterDebts(ListCaches &lists, ServiceClient api, RosterUser user, QObject *parent = nullptr);

    // "debts." and the user's id.
    static QString cacheName(const QString &userId);

    // None while nothing is loaded.
    const std::optional<QList<Json>> &debts() const { return m_debts; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    // Whether the debt's settlement is under way.
    bool isAccepting(const Json &debt) const;
    // The debt's id when it has a text one.
    static std::optional<QString> idOf(const Json &debt);

    // The cached list at once, then the service's.
    QCoro::Task<> load();
    // Clears the error, then loads.
    QCoro::Task<> retry();
    // Settles one debt, then loads again after success. A debt without an id
    // sends nothing.
    QCoro::Task<> accept(Json debt);

Q_SIGNALS:
    void changed();
    void accepted(const QString &text);
    void failed(const QString &text);

private:
    QCoro::Task<> fetchDebts(bool afterChange);
    void showCached();

    ListCaches &m_lists;
    ServiceClient m_api;
    RosterUser m_user;
    std::optional<QList<Json>> m_debts;
    std::optional<QString> m_loadError;
    QSet<QString> m_accepting;
};

} // namespace velk::till
