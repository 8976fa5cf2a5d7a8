/*
 * Gives requests to the injected handler and reports each as handled, even unanswered, so Qt does
 * not call missingHandler.
 */
#include "sync/lan_http_server.h"

namespace velk::sync {

LanHttpServer::LanHttpServer(Handler handler, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_handler(std::move(handler))
{}

bool LanHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    m_handler(request, makeResponder(request, socket));
    return true;
}

} // namespace velk::sync
