#pragma once

#include "core/order_model.h"
#include "core/roster_user.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace velk::inline core {
struct Menu;
} // namespace velk::inline core

namespace velk::inline till {

// How the till starts the kitchen tickets of an order it has queued. The
// kitchen stations' printing fills it at start-up; an empty one prints
// nothing (the kitchen display alone shows the order).
struct KitchenTicketsSeam
{
    // Prints the stations' parts of the lines (none with a course) and
    // answers one text per failed ticket or duplicate, ready to show.
    std::function<QCoro::Task<QStringList>(TillOrder order, std::shared_ptr<const Menu> menu,
                                           RosterUser user)>
        fire;
};

KitchenTicketsSeam &kitchenTickets();

} // namespace velk::inline till
