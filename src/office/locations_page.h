#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/pairing_code_result.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

namespace velk::office {

// The state of the locations page without its widgets: the organisation's
// locations, the load, the writes that reload it and the pairing code.
// Every step after a request checks that the page is still there.
class LocationsPage : public QObject
{
    Q_OBJECT
public:
    static const QString kPermission;

    LocationsPage(ServiceClient api, RosterUser user, QObject *parent = nullptr);

    // Without the permission only sets the error; nothing is sent.
    QCoro::Task<> load();
    // A new location (no row) or a rename of `row`, the name and address
    // trimmed (the address always sent); then the list again. The error to
    // show, or none.
    QCoro::Task<std::optional<QString>> save(std::optional<Json> row, QString name, QString address);
    // Deletes the row's location, then loads the list again. The error to
    // show (the location is kept), or none.
    QCoro::Task<std::optional<QString>> remove(Json row);
    // A one-time code for a new till at the row's location, or the error to show.
    QCoro::Task<std::variant<PairingCodeResult, QString>> pairingCode(Json row);

    const std::optional<QList<Json>> &rows() const { return m_rows; }
    const std::optional<QString> &error() const { return m_error; }
    bool canRetry() const { return m_user.has(kPermission); }
    bool isBusy() const { return m_busy; }

    // A row's text value ("" when absent).
    static QString rowText(const Json &row, const char *key);
    // The validity time of a code, "HH:MM" on the device's clock; "" without one.
    static QString expiryText(const std::optional<QDateTime> &expiresAt);

Q_SIGNALS:
    void changed();

private:
    void setBusy(bool busy);

    ServiceClient m_api;
    RosterUser m_user;
    std::optional<QList<Json>> m_rows;
    std::optional<QString> m_error;
    bool m_busy = false;
};

} // namespace velk::office
