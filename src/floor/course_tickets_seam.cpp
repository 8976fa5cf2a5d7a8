#include "floor/course_tickets_seam.h"

namespace velk::inline floor {

namespace {

CourseTicketsSeam *g_tickets = nullptr;

} // namespace

CourseTicketsSeam *courseTickets()
{
    return g_tickets;
}

void setCourseTickets(CourseTicketsSeam *tickets)
{
    g_tickets = tickets;
}

} // namespace velk::inline floor
