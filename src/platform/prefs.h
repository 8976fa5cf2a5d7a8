#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

#include "platform/namespaces.h"

namespace velk::platform {

// The same alias as core/json.h; platform sits below core and cannot include it.
using Json = nlohmann::ordered_json;

class ClockTimer;

// The device-local preference store: one SQLite file (WAL) mapping dotted keys
// ("velk.locale", "velk.offline.<locationId>.shift") to JSON values.
//
// Every call is synchronous and runs on the thread that made the store. A
// write by set() has reached the disk when it returns (synchronous=FULL): a
// setting, the pairing or a shift opened here must survive the power going
// off right after it was made. Reads are a prepared statement each,
// microseconds.
//
// Copies of what the service holds (cached lists, the table summary) are no
// such thing: setCached() keeps them in memory, where every read sees them at
// once, and writes those of one burst together in a transaction that does not
// wait for the disk. A crash loses at most the last burst of them, which the
// next fetch brings again; the file stays whole either way.
//
// Secrets never go here: the device token and keys belong in SecretStore.
class Prefs
{
public:
    // Opens (and creates) the database at `path`. When the file cannot be
    // opened, or is not a database, a damaged file is moved aside and a fresh
    // one made; when even that fails the store lives in memory for the run.
    explicit Prefs(const QString &path);
    ~Prefs();
    Prefs(const Prefs &) = delete;
    Prefs &operator=(const Prefs &) = delete;

    // The store of the application: "prefs.sqlite" in the application-data
    // folder, opened on first use. Tests install their own.
    static Prefs &instance();
    static void setInstance(Prefs *prefs); // nullptr: back to the default
    static QString defaultPath();

    // Starts opening the database at `path` on a thread of its own while the
    // program starts; the first store made takes it if it is for the same
    // path (it waits for the open to end), and closes it otherwise. Call it
    // once, from the thread that makes the stores.
    static void openAhead(const QString &path);

    QString path() const { return m_path; }
    bool isPersistent() const { return m_persistent; }

    // The stored value, or none. A value that is not readable JSON reads as none.
    std::optional<Json> value(const QString &key) const;
    bool contains(const QString &key) const { return value(key).has_value(); }

    // Typed reads: a value of another kind reads as none. integer() takes only
    // whole JSON numbers (1, not 1.0 or "1"); number() takes any JSON number.
    std::optional<QString> string(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    std::optional<double> number(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;

    // Writes that have reached the disk when they return; false when the
    // database refused (the value is then not stored). They replace a cached
    // value of the key still waiting.
    bool set(const QString &key, const Json &value);
    bool setString(const QString &key, const QString &value);
    bool setInteger(const QString &key, qint64 value);
    bool setNumber(const QString &key, double value);
    bool setBoolean(const QString &key, bool value);
    bool remove(const QString &key);

    // A value the device can fetch again: read back from memory at once,
    // written kCacheQuietMs after the last cached write of its burst (at most
    // kCacheLatestMs after the first) on the current clock, without a disk
    // sync. Overwriting it before then writes only the last value.
    static constexpr qint64 kCacheQuietMs = 250;
    static constexpr qint64 kCacheLatestMs = 2000;
    void setCached(const QString &key, const Json &value);
    void removeCached(const QString &key);
    // Writes the cached values now, in one transaction; the end of the run
    // calls it (and the destructor). False when the database refused them
    // (they are dropped: the service has them).
    bool flushCached();
    // Cached writes not yet in the database.
    int cachedWaiting() const { return int(m_cached.size()); }

    // Keys that begin with `prefix`, in ascending order. The match is a key
    // range, so "velk.offline.L1." never reaches "velk.offline.L10.", and no
    // character of the prefix is a pattern.
    QStringList keys(const QString &prefix = {}) const;
    // Removes every key that begins with `prefix` in one transaction; the
    // number removed, or -1 when the database refused.
    int removePrefix(const QString &prefix);

private:
    struct Db;
    struct Opened
    {
        std::unique_ptr<Db> db; // none when the file could not be opened
        bool damaged = false;   // ... because it is not a database, or a damaged one
    };
    struct Ahead;
    static Opened openFile(const QString &file);
    static Ahead &ahead();
    static std::optional<Opened> takeAhead(const QString &path);
    void keepCached(const QString &key, std::optional<QString> text);
    std::unique_ptr<Db> m_db;
    // Key to JSON text, or none for a removal; in key order for the writes.
    QMap<QString, std::optional<QString>> m_cached;
    qint64 m_cachedSince = 0; // monotonic ms of the first cached write waiting
    std::unique_ptr<ClockTimer> m_cacheTimer;
    QString m_path;
    bool m_persistent = false;
};

// The smallest string greater than every string that begins with `prefix`
// (code-point order, which is SQLite's byte order on UTF-8); empty when no
// such bound exists (the prefix is empty or all U+10FFFF).
QString prefixUpperBound(const QString &prefix);

} // namespace velk::platform
