#pragma once

#include "await.h"
#include "installed_stores.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/outbox_journal.h"

#include <QString>

#include <memory>

// What the tests of the order screens (the orders board, the kitchen display)
// stand on: installed stores with their journal, the test clock, and the
// stand-in for the demo location, signed in as its device.
struct BoardTestGround
{
    std::unique_ptr<InstalledStores> stores;
    std::unique_ptr<velk::platform::TestClock> clock;
    std::unique_ptr<standin::StandIn> service;

    static QString location() { return QStringLiteral("loc-center"); }

    static velk::core::RosterUser cashier()
    {
        return {.id = QStringLiteral("u-cashier"),
                .name = QStringLiteral("Тимур Юсупов"),
                .role = QStringLiteral("cashier"),
                .permissions = {QStringLiteral("order.pay"), QStringLiteral("shift.manage"),
                                QStringLiteral("cash.manage")},
                .accessTypes = {QStringLiteral("till")}};
    }

    // False when the stand-in cannot listen.
    bool up()
    {
        stores = std::make_unique<InstalledStores>();
        velk::sync::OutboxJournal::setFolder(stores->path(QStringLiteral("journal")));
        clock = std::make_unique<velk::platform::TestClock>();
        velk::platform::Clock::setInstance(clock.get());
        service = std::make_unique<standin::StandIn>();
        if (!service->listen())
            return false;
        velk::core::velkHttp().identity().setBase(service->baseUrl());
        velk::core::velkHttp().identity().setToken(service->issueToken(location()));
        return true;
    }

    void down()
    {
        velk::sync::OfflineStore::instance().clear();
        service.reset();
        velk::platform::Clock::setInstance(nullptr);
        clock.reset();
        stores.reset();
    }
};
