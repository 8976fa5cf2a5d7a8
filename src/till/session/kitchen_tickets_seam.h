#pragma once

#include "core/order_model.h"
#include "core/roster_user.h"
#include "platform/namespaces.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::till {

// How the till starts the kitchen tickets of an order it has queued. The
// kitchen stations' printing implements it and the composition root sets
// it; while none is set the till prints none (the kitchen display alone
// shows the order).
class KitchenTicketsSeam
{
public:
    virtual ~KitchenTicketsSeam() = default;

    // Prints the stations' parts of the lines (none with a course) and
    // answers one text per failed ticket or duplicate, ready to show.
    virtual QCoro::Task<QStringList> fire(TillOrder order, std::shared_ptr<const Menu> menu,
                                          RosterUser user) = 0;
};

// The run's kitchen tickets, or none.
KitchenTicketsSeam *kitchenTickets();
// Not owned; nullptr: none.
void setKitchenTickets(KitchenTicketsSeam *tickets);

} // namespace velk::till
