#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::printing {

// The outcome of one fiscal job, as the relay reports it to the service.
struct BridgeResult
{
    bool ok = false;
    QString receiptId;  // when ok
    QString fiscalSign; // when ok
    QString qrUrl;      // when ok: the bridge's receipt link
    bool retryable = false;
    QString error; // when not ok

    static BridgeResult success(QString receiptId, QString fiscalSign, QString qrUrl);
    static BridgeResult failure(bool retryable, QString error);

    // {ok, receiptId, fiscalSign, qrUrl} or {ok, retryable, error}.
    Json toJson() const;
};

} // namespace velk::printing
