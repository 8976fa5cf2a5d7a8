/*
 * Converts the state of an open payment to JSON and back. The amounts are always written, while
 * the QR picture's path appears only when there is one; no amount is computed or checked against
 * another here.
 */
#include "displays/display_payment.h"

namespace velk::displays {

Json DisplayPayment::toJson() const
{
    Json j = Json::object();
    j["methodLabel"] = methodLabel;
    j["toPay"] = toPay;
    j["paid"] = paid;
    j["remaining"] = remaining;
    j["received"] = received;
    j["change"] = change;
    if (qrPath)
        j["qrPath"] = *qrPath;
    return j;
}

DisplayPayment DisplayPayment::fromJson(const Json &j)
{
    json::reqObject(j, "payment");
    DisplayPayment payment;
    payment.methodLabel = json::optOr<QString>(j, "methodLabel", QString());
    payment.toPay = json::optInt(j, "toPay", 0);
    payment.paid = json::optInt(j, "paid", 0);
    payment.remaining = json::optInt(j, "remaining", 0);
    payment.received = json::optInt(j, "received", 0);
    payment.change = json::optInt(j, "change", 0);
    payment.qrPath = json::opt<QString>(j, "qrPath");
    return payment;
}

} // namespace velk::displays
