#include "routes.h"

namespace standin {

void installMenuSetupRoutes(StandIn &)
{
}

} // namespace standin
