#pragma once

#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

namespace velk::sync {

class LanHub;

// What the device settings sheet keeps about the local network besides the
// hub: the address being typed and whether a search runs. The sheet shows it
// and forwards input; the hub stores and acts.
class DeviceSettingsForm : public QObject
{
    Q_OBJECT
public:
    struct Status
    {
        QString text;
        bool error = false; // drawn red
    };

    // The address starts as the hub's fixed address, or empty.
    explicit DeviceSettingsForm(LanHub &hub, QObject *parent = nullptr);

    LanHub &hub() const { return m_hub; }
    const QString &address() const { return m_address; }
    void setAddress(const QString &text) { m_address = text; }
    bool searching() const { return m_searching; }

    // The network status line in the interface language.
    Status status() const;
    // The trimmed address when this is not the main till and it differs from
    // the stored fixed address (none counting as empty); otherwise null.
    Snapshot snapshot() const;

    // Enter in the address field: stores it as the fixed address.
    void submitAddress();
    // Stores the address (empty removes it) and searches; the hub's
    // notification shows the outcome.
    QCoro::Task<> findHub();

Q_SIGNALS:
    void searchingChanged(bool searching);

private:
    LanHub &m_hub;
    QString m_address;
    bool m_searching = false;
};

} // namespace velk::sync
