#include "platform/prefs.h"

#include "platform/checked_json.h"
#include "platform/clock.h"
#include "platform/platform_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include <algorithm>
#include <future>
#include <limits>

#include <sqlite3.h>

namespace velk::platform {

namespace {

Prefs *g_installed = nullptr;

std::optional<Json> parseValue(const QString &text)
{
    return tryParseJson(text.toUtf8());
}

// Text as SQLite keeps it: a null QString is bound as the empty text, since
// SQL NULL compares with nothing.
void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    if (text.isEmpty())
        sqlite3_bind_text16(statement, index, u"", 0, SQLITE_STATIC);
    else
        sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(statement, column));
    return QString::fromUtf16(text, sqlite3_column_bytes16(statement, column) / qsizetype(sizeof(char16_t)));
}

// A prepared statement run once: its bindings and its cursor are cleared when
// the run ends, so the next one starts clean.
class Run
{
public:
    explicit Run(sqlite3_stmt *statement)
        : m_statement(statement)
    {}
    ~Run()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    Run &bind(int index, const QString &text)
    {
        bindText(m_statement, index, text);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return sqlite3_step(m_statement); }
    bool done() { return step() == SQLITE_DONE; }
    QString text(int column) const { return columnText(m_statement, column); }

private:
    sqlite3_stmt *m_statement;
};

} // namespace

struct Prefs::Db
{
    sqlite3 *db = nullptr;
    // Prepared once: every call is one bind and one step.
    sqlite3_stmt *get = nullptr, *put = nullptr, *del = nullptr, *list = nullptr, *listAll = nullptr,
                 *delRange = nullptr, *delAll = nullptr;

    ~Db()
    {
        for (sqlite3_stmt *statement : {get, put, del, list, listAll, delRange, delAll})
            sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    bool exec(const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
};

// The database opened for the application's store while the program starts
// (openAhead), waiting for the store to take it.
struct Prefs::Ahead
{
    QString path;
    std::future<Opened> opening;
};

QString prefixUpperBound(const QString &prefix)
{
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint last = points.takeLast();
        if (last >= 0x10FFFF)
            continue; // nothing follows it: bump the code point before
        ++last;
        if (last == 0xD800)
            last = 0xE000; // surrogates are not characters
        points.append(last);
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
    }
    return {};
}

Prefs::Prefs(const QString &path)
    : m_path(path)
{
    std::optional<Opened> ahead = takeAhead(path);
    Opened first = ahead ? std::move(*ahead) : openFile(path);
    if (first.db) {
        m_db = std::move(first.db);
        m_persistent = true;
        return;
    }
    // A file that is not a database (or is damaged) would refuse every write
    // for ever; keep it for inspection and start afresh. A file that is only
    // busy or unreadable is left alone.
    const QString aside =
        path + QStringLiteral(".damaged-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (first.damaged && QFile::rename(path, aside)) {
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        qCWarning(lcPlatform, "prefs: the preference database could not be read and was set aside");
        if ((m_db = openFile(path).db)) {
            m_persistent = true;
            return;
        }
    }
    qCWarning(lcPlatform,
              "prefs: the preference database cannot be opened; preferences last for this run only");
    m_db = openFile(QStringLiteral(":memory:")).db;
}

Prefs::~Prefs()
{
    flushCached();
    if (g_installed == this)
        g_installed = nullptr;
}

Prefs::Opened Prefs::openFile(const QString &file)
{
    Opened opened;
    auto db = std::make_unique<Db>();
    if (file != u":memory:")
        QDir().mkpath(QFileInfo(file).absolutePath());
    if (sqlite3_open_v2(file.toUtf8().constData(), &db->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        return opened;
    // WAL keeps readers (the second window) off the writer's back and keeps
    // the file whole when the process dies mid-write; FULL makes a returned
    // write durable across a power cut as well.
    const char *statements[] = {
        "PRAGMA busy_timeout = 3000",
        "PRAGMA journal_mode = WAL",
        "PRAGMA synchronous = FULL",
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID",
    };
    for (const char *sql : statements) {
        if (!db->exec(sql)) {
            const int code = sqlite3_errcode(db->db) & 0xff;
            opened.damaged = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
            return opened;
        }
    }
    const auto prepare = [&db](sqlite3_stmt *&statement, const char *sql) {
        return sqlite3_prepare_v3(db->db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
               SQLITE_OK;
    };
    const bool ok = prepare(db->get, "SELECT value FROM prefs WHERE key = ?") &&
                    prepare(db->put, "INSERT INTO prefs (key, value) VALUES (?, ?) "
                                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value") &&
                    prepare(db->del, "DELETE FROM prefs WHERE key = ?") &&
                    prepare(db->list, "SELECT key FROM prefs WHERE key >= ? AND key < ? ORDER BY key") &&
                    prepare(db->listAll, "SELECT key FROM prefs WHERE key >= ? ORDER BY key") &&
                    prepare(db->delRange, "DELETE FROM prefs WHERE key >= ? AND key < ?") &&
                    prepare(db->delAll, "DELETE FROM prefs WHERE key >= ?");
    if (ok)
        opened.db = std::move(db);
    return opened;
}

Prefs::Ahead &Prefs::ahead()
{
    static Ahead slot;
    return slot;
}

void Prefs::openAhead(const QString &path)
{
    Ahead &slot = ahead();
    slot.path = path;
    slot.opening = std::async(std::launch::async, [path] { return openFile(path); });
}

std::optional<Prefs::Opened> Prefs::takeAhead(const QString &path)
{
    Ahead &slot = ahead();
    if (!slot.opening.valid())
        return std::nullopt;
    // Whichever store comes first: the one opened ahead is for it or for none.
    Opened opened = slot.opening.get();
    if (slot.path != path)
        return std::nullopt;
    return opened;
}

QString Prefs::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/prefs.sqlite");
}

Prefs &Prefs::instance()
{
    if (g_installed)
        return *g_installed;
    static Prefs application(defaultPath());
    return application;
}

void Prefs::setInstance(Prefs *prefs)
{
    g_installed = prefs;
}

std::optional<Json> Prefs::value(const QString &key) const
{
    if (const auto waiting = m_cached.constFind(key); waiting != m_cached.cend())
        return *waiting ? parseValue(**waiting) : std::nullopt;
    if (!m_db)
        return std::nullopt;
    Run q(m_db->get);
    q.bind(1, key);
    if (q.step() != SQLITE_ROW)
        return std::nullopt;
    return parseValue(q.text(0));
}

std::optional<QString> Prefs::string(const QString &key) const
{
    const auto v = value(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return QString::fromStdString(v->get_ref<const std::string &>());
}

std::optional<qint64> Prefs::integer(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    if (v->is_number_integer())
        return v->get<qint64>();
    return std::nullopt;
}

std::optional<double> Prefs::number(const QString &key) const
{
    const auto v = value(key);
    if (!v || !v->is_number())
        return std::nullopt;
    return v->get<double>();
}

std::optional<bool> Prefs::boolean(const QString &key) const
{
    const auto v = value(key);
    if (!v || !v->is_boolean())
        return std::nullopt;
    return v->get<bool>();
}

bool Prefs::set(const QString &key, const Json &value)
{
    m_cached.remove(key);
    if (!m_db)
        return false;
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    Run q(m_db->put);
    q.bind(1, key).bind(2, QString::fromStdString(text));
    const bool ok = q.done();
    if (!ok)
        qCWarning(lcPlatform, "prefs: a preference could not be stored: %s", qPrintable(m_db->error()));
    return ok;
}

bool Prefs::setString(const QString &key, const QString &value)
{
    return set(key, Json(value.toStdString()));
}

bool Prefs::setInteger(const QString &key, qint64 value)
{
    return set(key, Json(value));
}

bool Prefs::setNumber(const QString &key, double value)
{
    return set(key, Json(value));
}

bool Prefs::setBoolean(const QString &key, bool value)
{
    return set(key, Json(value));
}

bool Prefs::remove(const QString &key)
{
    m_cached.remove(key);
    if (!m_db)
        return false;
    Run q(m_db->del);
    q.bind(1, key);
    return q.done();
}

QStringList Prefs::keys(const QString &prefix) const
{
    QStringList out;
    if (!m_db)
        return out;
    const QString upper = prefixUpperBound(prefix);
    {
        Run q(upper.isEmpty() ? m_db->listAll : m_db->list);
        q.bind(1, prefix);
        if (!upper.isEmpty())
            q.bind(2, upper);
        while (q.step() == SQLITE_ROW)
            out.append(q.text(0));
    }
    bool merged = false;
    for (auto it = m_cached.cbegin(); it != m_cached.cend(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        merged = true;
        out.removeOne(it.key());
        if (it.value())
            out.append(it.key());
    }
    // In the database's order (code points), which UTF-16 order is not.
    if (merged)
        std::sort(out.begin(), out.end(),
                  [](const QString &a, const QString &b) { return a.toUcs4() < b.toUcs4(); });
    return out;
}

int Prefs::removePrefix(const QString &prefix)
{
    // Written first, so the count holds the cached keys too.
    flushCached();
    if (!m_db)
        return -1;
    const QString upper = prefixUpperBound(prefix);
    Run q(upper.isEmpty() ? m_db->delAll : m_db->delRange);
    q.bind(1, prefix);
    if (!upper.isEmpty())
        q.bind(2, upper);
    // One statement is one transaction: a crash leaves all of them or none.
    return q.done() ? sqlite3_changes(m_db->db) : -1;
}

void Prefs::setCached(const QString &key, const Json &value)
{
    keepCached(key, QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void Prefs::removeCached(const QString &key)
{
    keepCached(key, std::nullopt);
}

void Prefs::keepCached(const QString &key, std::optional<QString> text)
{
    const qint64 now = Clock::instance().monotonicMs();
    if (m_cached.isEmpty())
        m_cachedSince = now;
    m_cached.insert(key, std::move(text));
    if (!m_cacheTimer) {
        m_cacheTimer = std::make_unique<ClockTimer>();
        m_cacheTimer->setSingleShot(true);
        QObject::connect(m_cacheTimer.get(), &ClockTimer::timeout, m_cacheTimer.get(),
                         [this] { flushCached(); });
    }
    // Each write moves the end of the burst on, up to the latest moment
    // after its first write: a steady trickle is written all the same.
    const qint64 due = std::min(now + kCacheQuietMs, m_cachedSince + kCacheLatestMs);
    m_cacheTimer->start(std::max<qint64>(0, due - now));
}

bool Prefs::flushCached()
{
    if (m_cacheTimer)
        m_cacheTimer->stop();
    if (m_cached.isEmpty())
        return true;
    const QMap<QString, std::optional<QString>> writes = std::exchange(m_cached, {});
    if (!m_db)
        return false;
    Db &db = *m_db;
    // This transaction alone does not wait for the disk. WAL keeps the file
    // whole whatever happens; only a power cut may cost these values.
    db.exec("PRAGMA synchronous = NORMAL");
    bool ok = db.exec("BEGIN");
    for (auto it = writes.cbegin(); ok && it != writes.cend(); ++it) {
        Run q(it.value() ? db.put : db.del);
        q.bind(1, it.key());
        if (it.value())
            q.bind(2, *it.value());
        ok = q.done();
    }
    if (ok)
        ok = db.exec("COMMIT");
    if (!ok) {
        qCWarning(lcPlatform, "prefs: cached values could not be stored: %s", qPrintable(db.error()));
        db.exec("ROLLBACK");
    }
    db.exec("PRAGMA synchronous = FULL");
    return ok;
}

} // namespace velk::platform
