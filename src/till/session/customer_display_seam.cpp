/*
 * Holds one pointer to the guests' display for the whole process, null until set.
 */
#include "till/session/customer_display_seam.h"

namespace velk::till {

namespace {

CustomerDisplaySeam *g_display = nullptr;

} // namespace

CustomerDisplaySeam *customerDisplay()
{
    return g_display;
}

void setCustomerDisplay(CustomerDisplaySeam *display)
{
    g_display = display;
}

} // namespace velk::till
