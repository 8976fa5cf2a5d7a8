#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"

namespace velk::till {

class InterimToolsPage;

// The tools page's entries for the shift's receipts with their copies and
// refunds (for a user who may take payments), for goods returned without a receipt (for a user
// who may make such returns, while a cash shift is open) and for the cash
// waiters owe the till (for a user who may take payments, at a location
// where waiters take cash). Each shows and hides as the shift and the menu
// change, as the office home will test them.
void addReturnToolEntries(InterimToolsPage *page, const ServiceClient &api, const RosterUser &user);

// The tools page as the till's bar and the office home open it: the interim
// tools with the entries above.
InterimToolsPage *makeToolsPage(const ServiceClient &api, const RosterUser &user);

} // namespace velk::till
