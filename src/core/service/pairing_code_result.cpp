/*
 * Reads a pairing reply into its code and an optional expiry in local time.
 */
#include "core/service/pairing_code_result.h"

namespace velk::core {

PairingCodeResult PairingCodeResult::fromJson(const Json &reply)
{
    PairingCodeResult out;
    out.code = json::toText(json::req<Json>(reply, "code"));
    if (auto expires = json::opt<Json>(reply, "expiresAt")) {
        const QDateTime moment = QDateTime::fromString(json::toText(*expires), Qt::ISODateWithMs);
        // A date that does not parse leaves `expiresAt` empty; the code is still returned.
        if (moment.isValid())
            out.expiresAt = moment.toLocalTime();
    }
    return out;
}

} // namespace velk::core
