#pragma once

#include "standin.h"

// The active orders as the service's feed gives them to the orders board, the
// kitchen display and the pickup screen: each stored order (the till's body
// with its `lines`) with the keys those screens read laid over it.
namespace standin::pos {

// The feed row of a stored order: `items` from its lines (name, type,
// station and cook time from the menu's product, `prepStatus` from the
// line's state), the table's name, the waiter's name, `createdAt`,
// `takeaway`, `prepaid`, `paidAt`, `heldCourse` and the location's two
// timing percentages.
Json orderRow(StandIn &service, const Json &order);

// The delivery row of a stored order with a `delivery`: its feed row with the
// delivery's state (null while nobody sent it out), promised time, address,
// customer and phone, the courier's name by the courier's id and `paidAt`
// set for an order paid at the till.
Json deliveryRow(StandIn &service, const Json &order);

// After a change of its dishes, the order's status follows its kitchen
// items: all ready or served makes it "ready", any started "in_progress".
// An order handed out or cancelled keeps its status.
void followItems(StandIn &service, Json &order);

} // namespace standin::pos
