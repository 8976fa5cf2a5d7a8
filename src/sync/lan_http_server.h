#pragma once

#include <QAbstractHttpServer>
#include <QHttpServerResponder>

#include <functional>

#include "platform/namespaces.h"

namespace velk::sync {

// The HTTP side of the main till: every request goes to one handler with a
// responder it may keep and answer through. No routing here; the hub decides.
class LanHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using Handler = std::function<void(const QHttpServerRequest &request, QHttpServerResponder responder)>;

    explicit LanHttpServer(Handler handler, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    Handler m_handler;
};

} // namespace velk::sync
