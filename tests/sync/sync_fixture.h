#pragma once

#include "core/http/http.h"
#include "core/json.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/secret_store.h"
#include "standin.h"
#include "sync/menu_file.h"
#include "sync/outbox_db.h"
#include "sync/outbox_journal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

Q_DECLARE_METATYPE(standin::Script)

// Location ids the sync tests pair with.
inline const QString kL1 = QStringLiteral("L1");
inline const QString kL2 = QStringLiteral("L2");
inline const QString kCenter = QStringLiteral("loc-center");

// JSON compared as its text: QCOMPARE cannot take Json itself (its
// conversions make every overload of QTest a candidate), and a failure then
// shows both values.
inline QByteArray js(const Json &value)
{
    return json::dump(value);
}

inline QByteArray js(const std::optional<Json> &value)
{
    return value ? json::dump(*value) : QByteArray("<none>");
}

inline QByteArray js(const QList<Json> &values)
{
    Json array = Json::array();
    for (const Json &v : values)
        array.push_back(v);
    return json::dump(array);
}

// One device for one test: its own preference file, journal folder and
// secret file, the test clock, and the stand-in service as the service.
// Everything goes back to the process defaults when it ends.
class Device
{
public:
    explicit Device(bool withService = true)
        : m_prefs(std::make_unique<Prefs>(m_dir.filePath(QStringLiteral("prefs.sqlite"))))
        , m_secrets(std::make_unique<SecretStore>(SecretStore::Options{
              .fallbackFile = m_dir.filePath(QStringLiteral("secrets/secrets.json")), .useKeychain = false}))
    {
        Prefs::setInstance(m_prefs.get());
        SecretStore::setInstance(m_secrets.get());
        OutboxJournal::setFolder(journalFolder());
        Clock::setInstance(&clock);
        if (withService) {
            service = std::make_unique<standin::StandIn>();
            service->listen();
            velkHttp().identity().setBase(service->baseUrl());
        } else {
            velkHttp().identity().setBase(QStringLiteral("http://127.0.0.1:9")); // nothing answers there
        }
    }

    ~Device()
    {
        Clock::setInstance(nullptr);
        SecretStore::setInstance(nullptr);
        Prefs::setInstance(nullptr);
        velkHttp().identity().setToken(std::nullopt);
    }

    Prefs &prefs() { return *m_prefs; }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString journalFolder() const { return m_dir.filePath(QStringLiteral("velk_outbox")); }
    QString journalPath(const QString &locationId) const
    {
        return QDir(journalFolder()).filePath(OutboxJournal::fileName(locationId));
    }
    // The outbox store lives in the same folder.
    QString outboxDbPath(const QString &locationId) const { return OutboxDb::filePath(locationId); }

    // The menu body the device keeps for the location; none without one.
    std::optional<QByteArray> storedMenu(const QString &locationId) const
    {
        QFile file(MenuFile::pathFor(m_prefs->path(), locationId));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    // Lets the client through the stand-in's bearer check for the location.
    void pair(const QString &locationId) { velkHttp().identity().setToken(service->issueToken(locationId)); }

    void writeJournalBytes(const QString &locationId, const QByteArray &bytes) const
    {
        QDir().mkpath(journalFolder());
        QFile file(journalPath(locationId));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }

    QByteArray journalBytes(const QString &locationId) const
    {
        QFile file(journalPath(locationId));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestClock clock;
    std::unique_ptr<standin::StandIn> service;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Prefs> m_prefs;
    std::unique_ptr<SecretStore> m_secrets;
};
