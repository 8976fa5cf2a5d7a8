/*
 * Builds the service's route table by passing the one instance to the area installers in turn.
 */
#include "routes.h"

namespace standin {

void StandIn::installRoutes()
{
    // Order matters: a later route with the same method and path replaces an earlier one.
    installBasicRoutes(*this);
    installAuthRoutes(*this);
    installTillRoutes(*this);
    installTablesRoutes(*this);
    installMenuSetupRoutes(*this);
    installStockRoutes(*this);
    installOfficeRoutes(*this);
    installEventRoutes(*this);
    installUpdateRoutes(*this);
    installSignInRoutes(*this);
    installFiscalRoutes(*this);
    installUploadRoutes(*this);
}

void installBasicRoutes(StandIn &service)
{
    // Captures nothing: the answer is constant and reads no service state.
    service.route("GET", QStringLiteral("/api/health"), [](Request &) {
        return Reply::json(Json{{"ok", true}});
    });
}

} // namespace standin
