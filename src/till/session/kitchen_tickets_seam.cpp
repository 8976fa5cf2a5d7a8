/*
 * Holds one pointer to the kitchen ticket printing for the whole process, null until set.
 */
#include "till/session/kitchen_tickets_seam.h"

namespace velk::till {

namespace {

KitchenTicketsSeam *g_tickets = nullptr;

} // namespace

KitchenTicketsSeam *kitchenTickets()
{
    return g_tickets;
}

void setKitchenTickets(KitchenTicketsSeam *tickets)
{
    g_tickets = tickets;
}

} // namespace velk::till
