#pragma once

namespace standin {

class StandIn;

// GET /cash-flow and /dashboard: figures of a period computed from the
// receipts, refunds, cancellations, expenses, cash operations and stock the
// stand-in holds; both need reports.view (an owner passes).
void installOfficeFigures(StandIn &service);

} // namespace standin
