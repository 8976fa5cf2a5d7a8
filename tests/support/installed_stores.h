#pragma once

#include "core/http/http.h"
#include "platform/prefs.h"
#include "platform/secret_store.h"

#include <QTemporaryDir>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

// A preference store and a secret store (file only) of the test's own,
// installed as the application's for the fixture's lifetime; the transport's
// process-wide values are put back afterwards.
class InstalledStores
{
public:
    InstalledStores()
        : m_base(velkHttp().identity().base())
        , m_version(appVersion())
    {
        m_prefs = std::make_unique<Prefs>(m_dir.filePath(QStringLiteral("prefs.sqlite")));
        Prefs::setInstance(m_prefs.get());
        SecretStore::Options options;
        options.useKeychain = false;
        options.fallbackFile = m_dir.filePath(QStringLiteral("secrets/secrets.json"));
        m_secrets = std::make_unique<SecretStore>(options);
        SecretStore::setInstance(m_secrets.get());
    }

    ~InstalledStores()
    {
        Prefs::setInstance(nullptr);
        SecretStore::setInstance(nullptr);
        velkHttp().identity().setBase(m_base);
        setAppVersion(m_version);
        velkHttp().identity().setDeviceId(std::nullopt);
        velkHttp().identity().setToken(std::nullopt);
    }

    Prefs &prefs() { return *m_prefs; }
    SecretStore &secrets() { return *m_secrets; }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_base;
    std::optional<QString> m_version;
    std::unique_ptr<Prefs> m_prefs;
    std::unique_ptr<SecretStore> m_secrets;
};
