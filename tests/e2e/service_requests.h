#pragma once

#include "standin.h"

#include <QByteArray>
#include <QString>

// The stand-in's log read by the roads: every request as "METHOD target"
// on its own line, for a failure's message.
inline QString requestsOf(const standin::StandIn &service)
{
    QString text;
    for (const auto &request : service.log())
        text += QString::fromUtf8(request.method) + u' ' + QString::fromUtf8(request.target) + u'\n';
    return text;
}

// Where the last request `method path` stands in the stand-in's log; -1
// when there is none.
inline qsizetype lastRequestAt(const standin::StandIn &service, const QByteArray &method, const QString &path)
{
    const QList<standin::Request> log = service.log();
    for (qsizetype i = log.size() - 1; i >= 0; --i) {
        if (log[i].method == method && log[i].path == path)
            return i;
    }
    return -1;
}
