#include "routes.h"

namespace standin {

void installTillRoutes(StandIn &)
{
}

} // namespace standin
