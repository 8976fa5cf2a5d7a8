#pragma once

#include "core/http.h"
#include "installed_stores.h"
#include "kit/office/page_lock.h"
#include "shell/ui/login_screen.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"
#include "sync/outbox_journal.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>

using namespace velk;

// A device of the test's own: preferences, a file secret store and the
// outbox journal folder in a temporary folder, and the stand-in service as
// the client's base. Everything is put back afterwards.
class TestDevice : public InstalledStores
{
public:
    TestDevice()
    {
        OutboxJournal::setFolder(path(QStringLiteral("journal")));
        service.listen();
        velkHttp().identity().setBase(service.baseUrl());
        setAppVersion(QStringLiteral("1.4.0+7"));
        // The lock of the office bars, as the composition root wires it.
        setPageLock(lockPage);
        setPageLockStatus(&OfflineStoreStatus::of(OfflineStore::instance()));
    }

    ~TestDevice()
    {
        setPageLock({});
        setPageLockStatus(nullptr);
    }

    standin::StandIn service;
};

// Runs the event loop until `done` holds; false after `ms` without it.
inline bool settle(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Closed routes go by deleteLater, which a bare processEvents leaves.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
