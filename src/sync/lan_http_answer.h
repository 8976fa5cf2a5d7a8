#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

#include "platform/namespaces.h"

class QTcpSocket;

namespace velk::sync {

// The way back to the till that sent a request: kept as long as the answer
// takes, written once.
class LanHttpAnswer
{
public:
    virtual ~LanHttpAnswer() = default;
    virtual void write(const QByteArray &body, const QList<std::pair<QByteArray, QByteArray>> &headers,
                       int status) = 0;
    // The connection the request came on; gone when the till hung up.
    virtual QTcpSocket *socket() const = 0;
};

} // namespace velk::sync
