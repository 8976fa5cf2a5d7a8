/*
 * Answers an app's update check from the service's state: a JSON manifest with a version and an
 * address, then the installer and its signature under names built from that version. The state is
 * read again on each request, so a changed "appUpdate" shows in the next answer without
 * registering anything anew. The manifest's default address and the download route build the file
 * name the same way, which keeps the two in step.
 */
#include "routes.h"

namespace standin {

namespace {

// The offered version and its files live in the state under "appUpdate":
//   {"version": "1.2.0", "installer": "<base64>", "signature": "<base64>"}
// and, optionally, "url" in place of the installer address the stand-in
// gives. Without it the manifest offers 0.0.0, older than any build, and no
// installer.
const Json &appUpdate(StandIn &service)
{
    // Static because a reference is returned: the fallback has to outlive the call.
    static const Json none = Json::object();
    const Json &state = service.state();
    const auto found = state.find("appUpdate");
    return found != state.end() && found->is_object() ? *found : none;
}

QString offeredVersion(StandIn &service)
{
    const Json &update = appUpdate(service);
    const auto version = update.find("version");
    return version != update.end() && version->is_string()
               ? QString::fromStdString(version->get<std::string>())
               : QStringLiteral("0.0.0");
}

QString installerName(StandIn &service)
{
    return QStringLiteral("VelkPOSSetup-") + offeredVersion(service) + QStringLiteral(".exe");
}

Reply fileReply(StandIn &service, const char *key)
{
    const Json &update = appUpdate(service);
    const auto value = update.find(key);
    if (value == update.end() || !value->is_string())
        return Reply::message(404, QStringLiteral("Not found"));
    Reply reply;
    reply.body = QByteArray::fromBase64(QByteArray::fromStdString(value->get<std::string>()));
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
    return reply;
}

} // namespace

void installUpdateRoutes(StandIn &service)
{
    service.route("GET", QStringLiteral("/downloads/windows/latest.json"), [&service](Request &) {
        const Json &update = appUpdate(service);
        QString url = service.baseUrl() + QStringLiteral("/downloads/windows/") + installerName(service);
        // A given address changes the manifest alone; the download route below still answers under
        // its own names.
        if (const auto given = update.find("url"); given != update.end() && given->is_string())
            url = QString::fromStdString(given->get<std::string>());
        return Reply::json(
            Json{{"version", offeredVersion(service).toStdString()}, {"url", url.toStdString()}});
    });
    // Must be registered after latest.json: this pattern fits that path too, and dispatch takes
    // the first route that matches.
    service.route("GET", QStringLiteral("/downloads/windows/{file}"), [&service](Request &request) {
        const QString file = request.params.value(QStringLiteral("file"));
        // With version 1.2.0 only the name ending in -1.2.0.exe, and the same name with .sig, is
        // answered; names of other versions get 404.
        if (file == installerName(service))
            return fileReply(service, "installer");
        if (file == installerName(service) + QStringLiteral(".sig"))
            return fileReply(service, "signature");
        return Reply::message(404, QStringLiteral("Not found"));
    });
}

} // namespace standin
