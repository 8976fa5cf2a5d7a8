#pragma once

#include <QTcpServer>

#include "platform/namespaces.h"

namespace velk::sync {

// The main till's listening socket. The HTTP server reads a whole request
// body into memory before anyone sees it, so every accepted connection is
// watched before the server reads from it: a head that announces a body over
// kMaxBody, or a connection that brings more than kMaxBody plus kMaxHead
// bytes in all, is answered 413 and closed without the server reading on.
// The tills make one request a connection.
class LanTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxBody = 16 * 1024 * 1024;
    static constexpr qint64 kMaxHead = 64 * 1024;

    explicit LanTcpServer(QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr handle) override;
};

} // namespace velk::sync
