#pragma once

#include "core/http.h"
#include "platform/prefs.h"
#include "platform/secrets.h"
#include "standin.h"
#include "sync/outbox_journal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A device of the test's own: preferences, a file secret store and the
// outbox journal folder in a temporary folder, and the stand-in service as
// the client's base. Everything is put back afterwards.
class TestDevice
{
public:
    TestDevice()
        : m_base(apiBase())
        , m_version(appVersion())
    {
        m_prefs = std::make_unique<Prefs>(m_dir.filePath(QStringLiteral("prefs.sqlite")));
        Prefs::setInstance(m_prefs.get());
        SecretStore::Options options;
        options.useKeychain = false;
        options.fallbackFile = m_dir.filePath(QStringLiteral("secrets/secrets.json"));
        m_secrets = std::make_unique<SecretStore>(options);
        SecretStore::setInstance(m_secrets.get());
        OutboxJournal::setFolder(m_dir.filePath(QStringLiteral("journal")));
        service.listen();
        setApiBase(service.baseUrl());
        setAppVersion(QStringLiteral("1.4.0+7"));
    }

    ~TestDevice()
    {
        Prefs::setInstance(nullptr);
        SecretStore::setInstance(nullptr);
        setApiBase(m_base);
        setAppVersion(m_version);
        setCurrentDeviceId(std::nullopt);
        setCurrentDeviceToken(std::nullopt);
    }

    Prefs &prefs() { return *m_prefs; }
    SecretStore &secrets() { return *m_secrets; }

    standin::StandIn service;

private:
    QTemporaryDir m_dir;
    QString m_base;
    std::optional<QString> m_version;
    std::unique_ptr<Prefs> m_prefs;
    std::unique_ptr<SecretStore> m_secrets;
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
