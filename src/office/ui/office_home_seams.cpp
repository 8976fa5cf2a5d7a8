#include "office/ui/office_home_seams.h"

namespace velk::inline ui {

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

} // namespace velk::inline ui
