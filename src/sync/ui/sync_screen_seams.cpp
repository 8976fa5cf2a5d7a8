/*
 * Holds one process-wide pointer to the seams, not owned here, null until set.
 */
#include "sync/ui/sync_screen_seams.h"

namespace velk::sync {

namespace {

SyncScreenSeams *g_seams = nullptr;

} // namespace

SyncScreenSeams *syncScreenSeams()
{
    return g_seams;
}

void setSyncScreenSeams(SyncScreenSeams *seams)
{
    g_seams = seams;
}

} // namespace velk::sync
