/*
 * Turns a finished payment into a JSON object, with the payments array placed in it unchanged.
 */
#include "till/payment_result.h"

namespace velk::inline till {

Json PaymentResult::toJson() const
{
    Json j = Json::object();
    j["change"] = change;
    j["payments"] = payments;
    j["rounding"] = rounding;
    j["serviceCharge"] = serviceCharge;
    j["tip"] = tip;
    return j;
}

} // namespace velk::inline till
