#pragma once

#include "core/http/http.h"
#include "installed_stores.h"
#include "kit/office/page_lock.h"
#include "shell/ui/login_screen.h"
#include "shell/ui/shell_screens.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"
#include "sync/outbox_journal.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>

using namespace velk;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;
using namespace velk::kit;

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

// The shell's screens as plain pages named after where the shell went
// ("pairing", "login L1", "unlock L1", "landing U2"), so a test reads the
// route; put in place for the test's life, and taken out after.
class NamedShellScreens : public ShellScreens
{
public:
    // Without the location, the lock's PIN screen is named "unlock" alone.
    explicit NamedShellScreens(bool unlockWithLocation = true)
        : m_unlockWithLocation(unlockWithLocation)
    {
        setShellScreens(this);
    }
    ~NamedShellScreens() override { setShellScreens(nullptr); }

    QWidget *pairing() override { return named(QStringLiteral("pairing")); }
    QWidget *officeHome(const QString &locationId, const RosterUser &user) override
    {
        return named(QStringLiteral("home ") + locationId + u' ' + user.id);
    }
    QWidget *kitchenDisplay(const QString &locationId) override
    {
        return named(QStringLiteral("kitchen ") + locationId);
    }
    QWidget *login(const QString &locationId) override
    {
        return named(QStringLiteral("login ") + locationId);
    }
    QWidget *unlock(const QString &locationId) override
    {
        return named(m_unlockWithLocation ? QStringLiteral("unlock ") + locationId
                                          : QStringLiteral("unlock"));
    }
    QWidget *landing(const QString &, const RosterUser &user) override
    {
        return named(QStringLiteral("landing ") + user.id);
    }

    static QWidget *named(const QString &name)
    {
        auto *page = new QWidget;
        page->setObjectName(name);
        return page;
    }

private:
    bool m_unlockWithLocation;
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
