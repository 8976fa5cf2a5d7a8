#pragma once

#include "standin.h"

// A shift's paid orders as the till's receipts screen reads them: the rows of
// a shift, the shifts to choose from, one receipt's data for its copy, and
// what is still refundable of it.
namespace standin::receipts {

// Paid: a receipt of its shift.
bool isReceipt(const Json &order);
// What is left to refund: the order's total without the service charge
// (what was paid, for an order stored without one) less every refund made
// of it, never below 0.
qint64 refundable(const Json &order);
// "sent", "pending", "failed" or the seed's own word for the order's fiscal
// receipt; none at a location without a fiscal module.
std::optional<std::string> fiscalStatus(StandIn &service, const Json &order);

// `id`, `number`, `createdAt`, the refundable `total`, `fiscalStatus` when known.
Json row(StandIn &service, const Json &order);
// `id`, `openedAt`, `closedAt` (closed shifts only), `orderCount`, `status`,
// `openedByName`.
Json shiftRow(StandIn &service, const Json &shift);
// Everything the copy of the order's receipt prints, its `total` the
// refundable rest.
Json data(StandIn &service, const Json &order);

} // namespace standin::receipts
