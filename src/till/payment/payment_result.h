#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::till {

// What the payment dialog gives back: the payments as taken, in order (their
// amounts add up to what the guest was charged), the change of the last one,
// and the extras that made up the charge.
struct PaymentResult
{
    qint64 change = 0;
    Json payments = Json::array(); // [{"method": key, "amount": minor units}]
    qint64 rounding = 0;
    qint64 serviceCharge = 0;
    qint64 tip = 0;

    // {change, payments, rounding, serviceCharge, tip}
    Json toJson() const;
    bool operator==(const PaymentResult &) const = default;
};

} // namespace velk::till
