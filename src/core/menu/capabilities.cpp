/*
 * Reads the location's switches from an optional JSON object, turning each on only for a JSON
 * true, except own delivery, which is also on when its key is absent.
 */
#include "core/menu/capabilities.h"

namespace velk::core {

Capabilities Capabilities::fromJson(const Json *value)
{
    Capabilities c;
    // Without an object own delivery is still on, so this result differs from none().
    if (!value || !value->is_object()) {
        c.ownDeliveryEnabled = true;
        return c;
    }
    const Json &j = *value;
    const auto on = [&j](const char *key) {
        const auto it = j.find(key);
        return it != j.end() && it->is_boolean() && it->get<bool>();
    };
    c.tableService = on("tableService");
    c.waiterMode = on("waiterMode");
    c.kdsEnabled = on("kdsEnabled");
    c.menuScoped = on("menuScoped");
    c.reservationsEnabled = on("reservationsEnabled");
    c.waiterCashEnabled = on("waiterCashEnabled");
    c.offlineCloseTab = on("offlineCloseTab");
    c.offlineOps = on("offlineOps");
    c.tipsEnabled = on("tipsEnabled");
    c.requireTable = on("requireTable");
    c.payBeforePreparation = on("payBeforePreparation");
    // Absent or true gives on; false, null or the text "true" gives off.
    c.ownDeliveryEnabled = !j.contains("ownDeliveryEnabled") || on("ownDeliveryEnabled");
    c.roundTotals = on("roundTotals");
    return c;
}

} // namespace velk::core
