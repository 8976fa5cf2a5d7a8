#pragma once

#include "core/http/http.h"
#include "standin.h"

#include <QString>

#include <cstdio>

namespace bench {

// The stand-in listening on loopback, and this device signed in to its
// location there; false, said on stderr, when it could not listen.
inline bool signedInStandIn(standin::StandIn &service, const QString &location)
{
    if (!service.listen()) {
        std::fprintf(stderr, "the stand-in could not listen\n");
        return false;
    }
    velk::core::velkHttp().identity().setBase(service.baseUrl());
    velk::core::velkHttp().identity().setToken(service.issueToken(location));
    return true;
}

} // namespace bench
