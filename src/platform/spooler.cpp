/*
 * Hands out the installed spooler, which is not owned here, or else one CupsSpooler made on first
 * use.
 */
#include "platform/spooler.h"

#include "platform/cups_spooler.h"

namespace velk::platform {

namespace {

Spooler *g_installed = nullptr;

} // namespace

Spooler &Spooler::instance()
{
    if (g_installed)
        return *g_installed;
    static CupsSpooler system;
    return system;
}

void Spooler::setInstance(Spooler *spooler)
{
    g_installed = spooler;
}

} // namespace velk::platform
