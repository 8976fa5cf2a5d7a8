/*
 * Words a failed copy for the screen, picking the duplicate or the ticket template and filling in
 * station and error.
 */
#include "kitchen/kitchen_print_failure.h"

#include "i18n/kitchen_stations_l.h"
#include "i18n/string_table.h"

namespace velk::kitchen {

QString KitchenPrintFailure::text() const
{
    const KitchenStationsL &l = kitchenStationsL();
    return fmt(isDuplicate ? l.duplicateNotPrinted : l.ticketNotPrinted,
               {{QStringLiteral("station"), station}, {QStringLiteral("e"), error}});
}

} // namespace velk::kitchen
