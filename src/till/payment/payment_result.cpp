/*
 * Turns a finished payment into a JSON object, passing on its payments array as built.
 */
#include "till/payment/payment_result.h"

namespace velk::till {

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

} // namespace velk::till
