#include "platform/prefs.h"

#include "platform/checked_json.h"
#include "platform/clock.h"
#include "platform/platform_log.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <QtDebug>

#include <algorithm>
#include <limits>

namespace velk::platform {

namespace {

Prefs *g_installed = nullptr;

QString nextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("velk-prefs-") + QString::number(counter.fetchAndAddRelaxed(1));
}

std::optional<Json> parseValue(const QString &text)
{
    return tryParseJson(text.toUtf8());
}

// A null QString binds as SQL NULL, and nothing compares with NULL.
QString nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

struct Prefs::Db
{
    QString name;
    QSqlDatabase db;
    // Prepared once: every call is one bind and one step.
    std::optional<QSqlQuery> get, put, del, list, listAll, delRange, delAll;

    ~Db()
    {
        get.reset();
        put.reset();
        del.reset();
        list.reset();
        listAll.reset();
        delRange.reset();
        delAll.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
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
    bool damaged = false;
    if (open(path, damaged)) {
        m_persistent = true;
        return;
    }
    // A file that is not a database (or is damaged) would refuse every write
    // for ever; keep it for inspection and start afresh. A file that is only
    // busy or unreadable is left alone.
    const QString aside =
        path + QStringLiteral(".damaged-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (damaged && QFile::rename(path, aside)) {
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        qCWarning(lcPlatform, "prefs: the preference database could not be read and was set aside");
        if (open(path, damaged)) {
            m_persistent = true;
            return;
        }
    }
    qCWarning(lcPlatform,
              "prefs: the preference database cannot be opened; preferences last for this run only");
    open(QStringLiteral(":memory:"), damaged);
}

Prefs::~Prefs()
{
    flushCached();
    if (g_installed == this)
        g_installed = nullptr;
}

bool Prefs::open(const QString &file, bool &damaged)
{
    damaged = false;
    m_db = std::make_unique<Db>();
    m_db->name = nextConnectionName();
    m_db->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_db->name);
    if (file != u":memory:")
        QDir().mkpath(QFileInfo(file).absolutePath());
    m_db->db.setDatabaseName(file);
    if (!m_db->db.open()) {
        m_db.reset();
        return false;
    }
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
        QSqlQuery setup(m_db->db);
        if (!setup.exec(QString::fromLatin1(sql))) {
            // SQLITE_CORRUPT (11) and SQLITE_NOTADB (26).
            const QString code = setup.lastError().nativeErrorCode();
            damaged = code == u"11" || code == u"26";
            setup = QSqlQuery();
            m_db.reset();
            return false;
        }
    }
    auto prepare = [this](std::optional<QSqlQuery> &query, const char *sql) {
        query.emplace(m_db->db);
        query->setForwardOnly(true);
        return query->prepare(QString::fromLatin1(sql));
    };
    const bool ok = prepare(m_db->get, "SELECT value FROM prefs WHERE key = ?") &&
                    prepare(m_db->put, "INSERT INTO prefs (key, value) VALUES (?, ?) "
                                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value") &&
                    prepare(m_db->del, "DELETE FROM prefs WHERE key = ?") &&
                    prepare(m_db->list, "SELECT key FROM prefs WHERE key >= ? AND key < ? ORDER BY key") &&
                    prepare(m_db->listAll, "SELECT key FROM prefs WHERE key >= ? ORDER BY key") &&
                    prepare(m_db->delRange, "DELETE FROM prefs WHERE key >= ? AND key < ?") &&
                    prepare(m_db->delAll, "DELETE FROM prefs WHERE key >= ?");
    if (!ok) {
        m_db.reset();
        return false;
    }
    return true;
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
    QSqlQuery &q = *m_db->get;
    q.bindValue(0, nonNull(key));
    std::optional<Json> out;
    if (q.exec() && q.next())
        out = parseValue(q.value(0).toString());
    q.finish();
    return out;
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
    QSqlQuery &q = *m_db->put;
    q.bindValue(0, nonNull(key));
    q.bindValue(1, QString::fromStdString(text));
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcPlatform, "prefs: a preference could not be stored: %s",
                  qPrintable(q.lastError().text()));
    q.finish();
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
    QSqlQuery &q = *m_db->del;
    q.bindValue(0, nonNull(key));
    const bool ok = q.exec();
    q.finish();
    return ok;
}

QStringList Prefs::keys(const QString &prefix) const
{
    QStringList out;
    if (!m_db)
        return out;
    const QString upper = prefixUpperBound(prefix);
    QSqlQuery &q = upper.isEmpty() ? *m_db->listAll : *m_db->list;
    q.bindValue(0, nonNull(prefix));
    if (!upper.isEmpty())
        q.bindValue(1, upper);
    if (q.exec()) {
        while (q.next())
            out.append(q.value(0).toString());
    }
    q.finish();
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
    QSqlQuery &q = upper.isEmpty() ? *m_db->delAll : *m_db->delRange;
    q.bindValue(0, nonNull(prefix));
    if (!upper.isEmpty())
        q.bindValue(1, upper);
    // One statement is one transaction: a crash leaves all of them or none.
    const int removed = q.exec() ? q.numRowsAffected() : -1;
    q.finish();
    return removed;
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
    QSqlDatabase &db = m_db->db;
    // This transaction alone does not wait for the disk. WAL keeps the file
    // whole whatever happens; only a power cut may cost these values.
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    bool ok = db.transaction();
    for (auto it = writes.cbegin(); ok && it != writes.cend(); ++it) {
        QSqlQuery &q = it.value() ? *m_db->put : *m_db->del;
        q.bindValue(0, nonNull(it.key()));
        if (it.value())
            q.bindValue(1, *it.value());
        ok = q.exec();
        q.finish();
    }
    if (ok)
        ok = db.commit();
    if (!ok) {
        qCWarning(lcPlatform, "prefs: cached values could not be stored: %s",
                  qPrintable(db.lastError().text()));
        db.rollback();
    }
    pragma.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    return ok;
}

} // namespace velk::platform
