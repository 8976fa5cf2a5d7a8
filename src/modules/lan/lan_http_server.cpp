/*
 * Puts Qt's HTTP server in front of a single handler. Server copies each request into a plain
 * LanHttpRequest and hands it over together with an Answer, through which the handler replies. The
 * handler owns that Answer, so it can outlive handleRequest. The exported factory joins the server
 * to a TCP server that the caller supplies.
 */
#include "platform/module_entries.h"
#include "platform/module_library.h"
#include "sync/lan_http_handler.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// Qt's HTTP server (and the WebSocket library it brings) sits in this
// module, loaded when a till first becomes the main till: the tills that
// never serve the others do not load it at all.

namespace {

// A method without a case of its own, such as CONNECT or TRACE, reaches the handler as OTHER, so
// the name is never empty.
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    default:
        return "OTHER";
    }
}

class Answer final : public velk::sync::LanHttpAnswer
{
public:
    // The socket is read from m_responder, since the parameter has already been moved from. This
    // relies on m_responder being declared before m_socket, because members are initialised in
    // that order.
    explicit Answer(QHttpServerResponder responder)
        : m_responder(std::move(responder))
        , m_socket(m_responder.socket())
    {}

    void write(const QByteArray &body, const QList<std::pair<QByteArray, QByteArray>> &headers,
               int status) override
    {
        // Qt's responder takes its headers as a braced list only.
        const auto code = static_cast<QHttpServerResponder::StatusCode>(status);
        switch (headers.size()) {
        case 0:
            m_responder.write(body, {}, code);
            break;
        case 1:
            m_responder.write(body, {headers[0]}, code);
            break;
        case 2:
            m_responder.write(body, {headers[0], headers[1]}, code);
            break;
        default:
            // With three headers or more the reply is written piece by piece, and HTTP fixes the
            // order: status line, headers, body. Content-Length must be added by hand here, as the
            // client needs it to know where the body ends on a connection that stays open; the
            // write calls above add it themselves.
            m_responder.writeStatusLine(code);
            for (const auto &[name, value] : headers)
                m_responder.writeHeader(name, value);
            m_responder.writeHeader("Content-Length", QByteArray::number(body.size()));
            m_responder.writeBody(body);
            break;
        }
    }

    QTcpSocket *socket() const override { return m_socket; }

private:
    QHttpServerResponder m_responder;
    // Becomes null when the socket is destroyed, so socket() never returns a dangling pointer
    // after the client has gone.
    QPointer<QTcpSocket> m_socket;
};

// Every request goes to the one handler, whole; no routing here.
class Server final : public QAbstractHttpServer
{
public:
    Server(velk::sync::LanHttpHandler handler, QObject *parent)
        : QAbstractHttpServer(parent)
        , m_handler(std::move(handler))
    {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // The request belongs to Qt and is only lent for this call, so the handler gets its own
        // copy. Headers are appended as pairs, so a name that comes twice is not merged here.
        velk::sync::LanHttpRequest read;
        read.method = methodName(request.method());
        read.url = request.url();
        for (const auto &[name, value] : request.headers())
            read.headers.append({name, value});
        read.body = request.body();
        read.peer = request.remoteAddress();
        m_handler.call(std::move(read), std::make_unique<Answer>(makeResponder(request, socket)));
        // True tells the base class that the request is taken, whatever the handler does with it.
        return true;
    }
    // The base class requires this override; it has nothing to do because handleRequest takes
    // every request.
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    velk::sync::LanHttpHandler m_handler;
};

} // namespace

extern "C" Q_DECL_EXPORT int velkModuleInterface()
{
    return velk::platform::ModuleLibrary::kInterface;
}

extern "C" Q_DECL_EXPORT QObject *
velkNewLanHttpServer(QTcpServer *tcp, const velk::sync::LanHttpHandler *handler, QObject *parent)
{
    // The handler is copied, so the caller's pointer need only be valid during this call.
    // Listening on a port is left to the caller: nothing here starts it.
    auto *server = new Server(*handler, parent);
    server->bind(tcp);
    return server;
}
