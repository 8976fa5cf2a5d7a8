#include "routes.h"

namespace standin {

void installAuthRoutes(StandIn &)
{
}

} // namespace standin
