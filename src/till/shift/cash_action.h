#pragma once

#include "platform/namespaces.h"

namespace velk::till {

// The cash and shift actions of the till's tools, each guarded by a
// permission of the acting user.
enum class CashAction { OpenShift, CloseShift, ReceiptCashier, CashIn, CashOut, OpenDrawer, XReport };

} // namespace velk::till
