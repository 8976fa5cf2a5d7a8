/*
 * Keeps one program-wide pointer to the office home's seams, null until it is set.
 */
#include "office/ui/office_home_seams.h"

namespace velk::office {

namespace {

OfficeHomeSeams *g_seams = nullptr;

} // namespace

OfficeHomeSeams *officeHomeSeams()
{
    return g_seams;
}

void setOfficeHomeSeams(OfficeHomeSeams *seams)
{
    g_seams = seams;
}

} // namespace velk::office
