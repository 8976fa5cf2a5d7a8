/*
 * Keeps one process-wide pointer, null until set, without owning or deleting what it points to.
 */
#include "floor/ui/floor_screen_seams.h"

namespace velk::inline ui {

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

} // namespace velk::inline ui
