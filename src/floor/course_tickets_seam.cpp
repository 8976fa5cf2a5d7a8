/*
 * Holds one process-wide pointer, null until set; setting replaces it and takes no ownership.
 */
#include "floor/course_tickets_seam.h"

namespace velk::floor {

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

} // namespace velk::floor
