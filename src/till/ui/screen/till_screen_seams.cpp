/*
 * Keeps one process-wide pointer, not owned and null until set, so callers test it.
 */
#include "till/ui/screen/till_screen_seams.h"

namespace velk::till {

namespace {

TillScreenSeams *g_seams = nullptr;

} // namespace

TillScreenSeams *tillScreenSeams()
{
    return g_seams;
}

void setTillScreenSeams(TillScreenSeams *seams)
{
    g_seams = seams;
}

} // namespace velk::till
