#pragma once

#include "core/menu/kitchen_station_config.h"
#include "kitchen/kitchen_line.h"
#include "kitchen/kitchen_print_failure.h"
#include "kitchen/kitchen_print_target.h"
#include "kitchen/kitchen_ticket_header.h"
#include "platform/namespaces.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace velk::kitchen {

// Prints an order's kitchen tickets: one per station on the station's
// printer (its backup when that fails, its duplicate beside it), cooked
// lines of no station on the till's own printer under "КУХНЯ".
class KitchenTickets
{
public:
    // Every copy tried; answers the copies that failed, in the order they
    // failed (empty when all printed, and at once without stations or
    // lines). Never throws. Tickets print at once on different printers;
    // the copies bound for one printer go one after another in bucket
    // order, since a receipt printer takes one connection at a time and
    // interleaves or refuses a second.
    static QCoro::Task<QList<KitchenPrintFailure>> fire(KitchenTicketHeader header, QList<KitchenLine> lines,
                                                        QList<KitchenStationConfig> stations, int width);

private:
    // One copy on one target; throws on failure. The till's printer by its
    // stored settings, a network printer by its own connection, a spooler
    // queue by its name.
    static QCoro::Task<> realSend(KitchenPrintTarget target, QStringList ticket);

    friend struct KitchenRun;
};

} // namespace velk::kitchen
