#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::till {

// Where a payment stands while the dialog is open; the till hands it on to
// the customer display after every change.
struct PaymentProgress
{
    qint64 charge = 0;
    qint64 entered = 0;
    QString method;
    qint64 paid = 0;
    qint64 remaining = 0;

    // {charge, entered, method, paid, remaining}
    Json toJson() const;
    bool operator==(const PaymentProgress &) const = default;
};

} // namespace velk::till
