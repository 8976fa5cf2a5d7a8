#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// What the bars show of the device's offline store: whether the service
// answers, the writes waiting and the ones refused, whether a cash shift is
// open, and the location the store runs for. The store sits above the widget
// kit, so the kit's pills and lock read this; the store's side answers it
// (OfflineStoreStatus).
class StoreStatus : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool online() const = 0;
    virtual int pendingCount() const = 0;
    virtual int rejectedCount() const = 0;
    virtual bool shiftOpen() const = 0;
    virtual std::optional<QString> locationId() const = 0;
    // The service answers but refuses this device's credential (401): no
    // sync gets through until the device is paired again.
    virtual bool deviceRefused() const = 0;

Q_SIGNALS:
    // Any of the answers may have changed.
    void changed();
};

} // namespace velk::core
