#pragma once

#include "core/loyalty_customer.h"
#include "core/service/table_requests.h"
#include "platform/namespaces.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::till {

// What the loyalty dialog holds: a phone to look a guest up by, and the name
// of a new guest when nobody has that phone. Online only: without an answer
// it says so and queues nothing. Owned by its dialog: an answer that comes
// after the dialog (and this object) is gone changes nothing.
class CustomerSearch : public QObject
{
    Q_OBJECT

public:
    enum class Error { None, Offline, AddFailed };

    CustomerSearch(const ServiceClient &api, QString organizationId, QObject *parent = nullptr);

    const QString &phone() const { return m_phone; }
    const QString &name() const { return m_name; }
    void setPhone(const QString &phone);
    void setName(const QString &name);

    bool busy() const { return m_busy; }
    // The last search found nobody (or was refused): the add section shows.
    bool notFound() const { return m_notFound; }
    const std::optional<LoyaltyCustomer> &found() const { return m_found; }
    Error error() const { return m_error; }

    bool canSearch() const;
    bool canAdd() const { return canSearch(); }

    // What the unsaved-changes guard compares: the typed name while the add
    // section shows, else nothing to lose.
    QString guardSnapshot() const;
    // The guard's save is Add, and only while Add could run.
    bool guardCanSave() const { return m_notFound && canAdd(); }

    // Does nothing unless canSearch().
    QCoro::Task<> search();
    // The new guest, or none (nothing ran, or it failed: see error()).
    QCoro::Task<std::optional<LoyaltyCustomer>> add();

signals:
    void changed();

private:
    TableRequests m_api;
    QString m_organizationId;
    QString m_phone;
    QString m_name;
    bool m_busy = false;
    bool m_notFound = false;
    std::optional<LoyaltyCustomer> m_found;
    Error m_error = Error::None;
};

} // namespace velk::till
