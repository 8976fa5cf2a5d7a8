/*
 * Holds the one display seam, built on the first call and shared by its callers.
 */
#include "till/customer_display_seam.h"

namespace velk::inline till {

CustomerDisplaySeam &customerDisplay()
{
    static CustomerDisplaySeam seam;
    return seam;
}

} // namespace velk::inline till
