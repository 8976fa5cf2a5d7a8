#include "routes.h"

namespace standin {

void installTablesRoutes(StandIn &)
{
}

} // namespace standin
