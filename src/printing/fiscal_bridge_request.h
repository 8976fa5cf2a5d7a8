#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::printing {

// The receipt request the local fiscal bridge takes for one job, keys in the
// bridge's order: type, txid, refundReceiptId (refunds only), received
// {cash, card}, items. Money stays in minor units and quantities go in
// thousandths; every rounding is half away from zero.
//
// `input` is the job's input as the service gives it; lines or payments of
// the wrong shape throw JsonShapeError naming what could not be read.
Json fiscalBridgeRequest(const Json &input, const QString &txid);

// The VAT held in a VAT-inclusive amount: 12 % of 11200 is 1200. Nothing at a
// rate of 0 or less.
qint64 vatPortion(qint64 total, qint64 vatPercent);

} // namespace velk::printing
