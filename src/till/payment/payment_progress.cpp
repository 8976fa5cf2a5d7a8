/*
 * Turns a payment's current standing into a JSON object, with amounts in minor units.
 */
#include "till/payment/payment_progress.h"

namespace velk::till {

Json PaymentProgress::toJson() const
{
    Json j = Json::object();
    j["charge"] = charge;
    j["entered"] = entered;
    j["method"] = method;
    j["paid"] = paid;
    j["remaining"] = remaining;
    return j;
}

} // namespace velk::till
