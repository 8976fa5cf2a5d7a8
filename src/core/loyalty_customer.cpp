/*
 * Reads a loyalty member from a JSON object, rounding a fractional bonus balance while the order
 * count goes through the shared whole-number reader.
 */
#include "core/loyalty_customer.h"

#include "core/menu/record_reading.h"

#include <cmath>

namespace velk::core {

namespace {

// Rounded, not truncated, unlike the other whole numbers.
qint64 roundedMinor(const Json &j, const char *key)
{
    const Json &value = records::reqValue(j, key);
    // Integers do not pass through double, which would lose exact values above 2^53.
    if (value.is_number_integer() || value.is_number_unsigned())
        return json::req<qint64>(j, key); // range-checked there
    if (!value.is_number())
        throw JsonShapeError(std::string("\"") + key + "\": expected a number");
    const double d = value.get<double>();
    // Written as a negation so that NaN fails too. The limit lies just under 2^63, which keeps
    // llround within qint64: 10.5 gives 11 and -10.5 gives -11.
    if (!(std::fabs(d) < 9.2e18))
        throw JsonShapeError(std::string("\"") + key + "\": expected a number in range");
    return std::llround(d);
}

} // namespace

LoyaltyCustomer LoyaltyCustomer::fromJson(const Json &j)
{
    json::reqObject(j, "customer");
    return {
        .id = json::req<QString>(j, "id"),
        .phone = json::req<QString>(j, "phone"),
        .name = json::opt<QString>(j, "name"),
        .bonusBalance = roundedMinor(j, "bonusBalance"),
        .totalOrders = records::optWhole(j, "totalOrders", 0),
    };
}

} // namespace velk::core
