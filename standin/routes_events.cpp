#include "routes.h"

namespace standin {

// The location's change events. The stream opens with `ready`; tests and the
// demo push `change` (pushEvent, or POST /__standin/event) and drop streams
// (dropStreams, /__standin/drop-streams). A scripted answer refuses it.
void installEventRoutes(StandIn &service)
{
    service.route("GET", QStringLiteral("/api/pos/{locationId}/events"), [](Request &request) {
        return Reply::eventStream(request.params.value(QStringLiteral("locationId")), Reply::event("ready"));
    });
}

} // namespace standin
