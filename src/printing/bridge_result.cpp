/*
 * Builds a job's outcome, success or failure, and writes it as JSON; `ok` alone decides which of
 * the two key sets goes out.
 */
#include "printing/bridge_result.h"

namespace velk::printing {

BridgeResult BridgeResult::success(QString receiptId, QString fiscalSign, QString qrUrl)
{
    return {.ok = true,
            .receiptId = std::move(receiptId),
            .fiscalSign = std::move(fiscalSign),
            .qrUrl = std::move(qrUrl)};
}

BridgeResult BridgeResult::failure(bool retryable, QString error)
{
    // The receipt texts stay empty here, and toJson leaves them out.
    return {.ok = false, .retryable = retryable, .error = std::move(error)};
}

Json BridgeResult::toJson() const
{
    if (ok)
        return Json{{"ok", true}, {"receiptId", receiptId}, {"fiscalSign", fiscalSign}, {"qrUrl", qrUrl}};
    return Json{{"ok", false}, {"retryable", retryable}, {"error", error}};
}

} // namespace velk::printing
