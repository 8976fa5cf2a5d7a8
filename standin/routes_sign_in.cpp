// The shared default cover of the PIN screen, served by the service for every
// location that has not uploaded its own.
#include "routes.h"

#include <QFile>

namespace standin {

void installSignInRoutes(StandIn &service)
{
    service.route("GET", QStringLiteral("/login-cover-default.jpg"), [](Request &) {
        QFile file(QStringLiteral(":/standin/login-cover-default.png"));
        if (!file.open(QIODevice::ReadOnly))
            return Reply::message(404, QStringLiteral("Not found"));
        return Reply{200, file.readAll(), {{"Content-Type", "image/png"}}};
    });
}

} // namespace standin
