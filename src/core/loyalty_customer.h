#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::core {

// A member of the loyalty programme.
struct LoyaltyCustomer
{
    QString id;
    QString phone;
    std::optional<QString> name;
    qint64 bonusBalance = 0; // minor units, rounded half away from zero when sent with a fraction
    int totalOrders = 0;

    static LoyaltyCustomer fromJson(const Json &j);
};

} // namespace velk::core
