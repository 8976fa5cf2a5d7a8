/*
 * Keeps one process-wide pointer, null until set; replacing it does not delete the previous
 * object.
 */
#include "office/ui/till_tool_seams.h"

namespace velk::office {

namespace {

TillToolSeams *g_tillToolSeams = nullptr;

} // namespace

TillToolSeams *tillToolSeams()
{
    return g_tillToolSeams;
}

void setTillToolSeams(TillToolSeams *seams)
{
    g_tillToolSeams = seams;
}

} // namespace velk::office
