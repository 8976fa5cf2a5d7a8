/*
 * Keeps one process-wide seam, built on first call and shared by reference.
 */
#include "till/kitchen_tickets_seam.h"

namespace velk::inline till {

KitchenTicketsSeam &kitchenTickets()
{
    static KitchenTicketsSeam seam;
    return seam;
}

} // namespace velk::inline till
