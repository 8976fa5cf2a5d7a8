// The demo menu's pictures under /uploads/menu/. Only names the stand-in drew
// itself are answered, looked up as whole names: nothing here reads a file,
// so no path ("..", encoded slashes, absolute paths) can reach outside this
// set, and the content type is fixed rather than guessed from the name.
#include "demo_picture.h"
#include "routes.h"

namespace standin {

void installUploadRoutes(StandIn &service)
{
    service.route("GET", QStringLiteral("/uploads/menu/{name}"), [](Request &request) {
        const QByteArray png = DemoPicture::png(request.params.value(QStringLiteral("name")));
        if (png.isEmpty())
            return Reply::message(404, QStringLiteral("Not found"));
        return Reply{200, png, {{"Content-Type", "image/png"}, {"X-Content-Type-Options", "nosniff"}}};
    });
}

} // namespace standin
