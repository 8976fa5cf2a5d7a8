#include "routes.h"

namespace standin {

void installStockRoutes(StandIn &)
{
}

} // namespace standin
