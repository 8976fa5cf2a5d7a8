#pragma once

#include "core/order_model.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::till {

// What the delivery form holds: the recipient's phone and address (both
// required), an optional name and an optional time (none: as soon as
// possible). The order's own DeliveryInfo is copied, never changed.
class DeliveryForm
{
public:
    explicit DeliveryForm(const std::optional<DeliveryInfo> &delivery = std::nullopt);

    QString phone;
    QString address;
    QString name;
    std::optional<QDateTime> at;

    // Phone by the till's rule, and an address of more than two characters
    // once trimmed.
    bool isValid() const;
    // Where the time pickers start: the set time, else an hour from now.
    QDateTime proposedTime(const QDateTime &now) const;
    // The texts trimmed; an empty name stays empty.
    DeliveryInfo result() const;
    // What the unsaved-changes guard compares.
    Snapshot snapshot() const;
};

} // namespace velk::till
