/*
 * Keeps one plain pointer for the whole process, null until set; replacing it deletes nothing.
 */
#include "floor/ui/tables/floor_screen_seams.h"

namespace velk::floor {

namespace {

FloorScreenSeams *g_seams = nullptr;

} // namespace

FloorScreenSeams *floorScreenSeams()
{
    return g_seams;
}

void setFloorScreenSeams(FloorScreenSeams *seams)
{
    g_seams = seams;
}

} // namespace velk::floor
