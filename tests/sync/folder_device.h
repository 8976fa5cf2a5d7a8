#pragma once

#include "core/http/http.h"
#include "platform/prefs.h"
#include "platform/secret_store.h"
#include "sync/outbox_journal.h"

#include <QDir>
#include <QString>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

// The device of a till the tests run as a process of its own, kept in a
// folder: its preferences, secrets (file only) and outbox there, installed
// as the application's, talking to the service at `base`.
class FolderDevice
{
public:
    FolderDevice(const QDir &folder, const QString &base)
        : prefs(folder.filePath(QStringLiteral("prefs.sqlite")))
        , secrets(SecretStore::Options{.fallbackFile = folder.filePath(QStringLiteral("secrets.json")),
                                       .useKeychain = false})
    {
        Prefs::setInstance(&prefs);
        SecretStore::setInstance(&secrets);
        OutboxJournal::setFolder(folder.filePath(QStringLiteral("velk_outbox")));
        velkHttp().identity().setBase(base);
    }

    ~FolderDevice()
    {
        SecretStore::setInstance(nullptr);
        Prefs::setInstance(nullptr);
    }

    Prefs prefs;
    SecretStore secrets;
};
