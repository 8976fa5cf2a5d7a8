/*
 * Converts one order line to JSON and back. Optional members are left out when empty and read back
 * as none, so a line survives the round trip with "not given" still distinct from zero.
 */
#include "displays/display_line.h"

namespace velk::displays {

Json DisplayLine::toJson() const
{
    Json j = Json::object();
    j["title"] = title;
    if (detail)
        j["detail"] = *detail;
    if (qty)
        j["qty"] = *qty;
    if (weighed)
        j["weighed"] = true;
    j["amount"] = amount;
    if (fullAmount)
        j["fullAmount"] = *fullAmount;
    if (badge)
        j["badge"] = *badge;
    return j;
}

DisplayLine DisplayLine::fromJson(const Json &j)
{
    json::reqObject(j, "line");
    DisplayLine line;
    line.title = json::optOr<QString>(j, "title", QString());
    line.detail = json::opt<QString>(j, "detail");
    // The absence test keeps none apart from 0: optInt alone would turn a missing quantity into 0.
    if (!json::isAbsent(j, "qty"))
        line.qty = json::optInt(j, "qty", 0);
    line.weighed = json::optOr<bool>(j, "weighed", false);
    line.amount = json::optInt(j, "amount", 0);
    if (!json::isAbsent(j, "fullAmount"))
        line.fullAmount = json::optInt(j, "fullAmount", 0);
    line.badge = json::opt<QString>(j, "badge");
    return line;
}

} // namespace velk::displays
