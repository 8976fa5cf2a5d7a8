#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QUrl>

#include <utility>

#include "platform/namespaces.h"

namespace velk::sync {

// One request to the main till, whole, as its HTTP server read it.
struct LanHttpRequest
{
    QByteArray method; // "GET", "POST", … ("OTHER" for a method the server does not name)
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers; // as sent, names in the sender's case
    QByteArray body;
    QHostAddress peer;

    // The first header of that name, compared without case; empty if none.
    QByteArray header(const char *name) const
    {
        for (const auto &[key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

} // namespace velk::sync
