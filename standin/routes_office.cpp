#include "routes.h"

namespace standin {

void installOfficeRoutes(StandIn &)
{
}

} // namespace standin
