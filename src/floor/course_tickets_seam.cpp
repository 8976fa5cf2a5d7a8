#include "floor/course_tickets_seam.h"

namespace velk::inline floor {

CourseTicketsSeam &courseTickets()
{
    static CourseTicketsSeam seam;
    return seam;
}

} // namespace velk::inline floor
