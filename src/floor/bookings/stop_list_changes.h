#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

namespace velk::sync {
class OfflineStore;
}

namespace velk::floor {

// Putting products on the stop list and taking them off: the store's menu
// changes at once (the till stops or resumes selling with it) and the change
// goes to the service, which must take it: online only, never queued. A
// refusal or no answer puts the old state back.
class StopListChanges : public QObject
{
    Q_OBJECT
public:
    StopListChanges(OfflineStore &store, ServiceClient api, RosterUser user, QObject *parent = nullptr);

    static inline const QString kPermission = QStringLiteral("stoplist.manage");

    // From the tap until the product's request has ended.
    bool isInFlight(const QString &productId) const { return m_inFlight.contains(productId); }

    // `stopped` is the wanted state; `label` names the product in the toasts.
    // Without the permission in the user's list (owners too) nothing changes.
    // A product already on its way is left alone.
    QCoro::Task<> toggle(QString productId, QString label, bool stopped);

Q_SIGNALS:
    void changed();
    void done(const QString &text);
    void failed(const QString &text);

private:
    OfflineStore &m_store;
    ServiceClient m_api;
    RosterUser m_user;
    QSet<QString> m_inFlight;
};

} // namespace velk::floor
