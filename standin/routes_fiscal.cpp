#include "fiscal_queue.h"
#include "pos_state.h"
#include "routes.h"

#include <QCryptographicHash>

namespace standin {

namespace {

// The device is its bearer token (the location check has passed it already);
// the queue keeps a digest of it, not the token.
QString holderOf(const Request &request)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(request.header("Authorization"), QCryptographicHash::Sha256).toHex());
}

} // namespace

void installFiscalRoutes(StandIn &service)
{
    StandIn *svc = &service;

    pos::route(service, "GET", QStringLiteral("/api/pos/{loc}/fiscal-jobs"), [svc](Request &request) {
        return Reply::json(Json{{"jobs", FiscalQueue(*svc).listFor(locationOf(request), holderOf(request))}});
    });

    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/fiscal-jobs/{jobId}"),
               [svc](Request &request) {
                   return FiscalQueue(*svc).report(locationOf(request),
                                                   request.params.value(QStringLiteral("jobId")),
                                                   holderOf(request), request.json());
               });
}

} // namespace standin
