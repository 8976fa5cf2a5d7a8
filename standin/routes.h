#pragma once

#include "standin.h"

// Each area of the service installs its routes; the stand-in calls them all.
namespace standin {
void installBasicRoutes(StandIn &service);
} // namespace standin
