#pragma once

#include "await.h"
#include "installed_stores.h"

#include "core/http/http.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QString>

// A stand-in location as this till's while it lives: stores of the test's
// own, the device signed in to the location and the run's offline store
// started for it; the store is cleared and the service brought back up on
// the way out.
class StartedLocation
{
public:
    StartedLocation(standin::StandIn &service, const QString &locationId)
        : m_service(service)
    {
        velk::core::velkHttp().identity().setBase(service.baseUrl());
        velk::core::velkHttp().identity().setToken(service.issueToken(locationId));
        velktest::await(velk::sync::OfflineStore::instance().start(locationId));
    }

    ~StartedLocation()
    {
        m_service.setDown(false);
        velk::sync::OfflineStore::instance().clear();
    }

private:
    standin::StandIn &m_service;
    InstalledStores m_stores;
};
