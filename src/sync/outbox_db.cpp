/*
 * Stores the queues of one location in SQLite and gets them back at the start, also from a damaged
 * file. Opening first gives an earlier-named store its present name, then checks the file before
 * writing to it, reads the lists and sets the next row number. A damaged or foreign file is
 * renamed and a second attempt makes a fresh store, which takes in what a read-only salvage of a
 * damaged one finds. After that, edits go through one transaction routine, which runs statements
 * prepared at opening, so these live and die with the connection.
 */
#include "sync/outbox_db.h"

#include "platform/clock.h"
#include "sync/json_lists.h"
#include "sync/location_file_stem.h"
#include "sync/outbox_journal.h"
#include "sync/sync_log.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QVariant>

namespace velk::sync {

namespace {

// Read while a connection is being opened, so a new value has no effect on a store that is already
// open.
int g_autoCheckpointPages = 1000;

// Qt registers connections by name, and adding one under a name in use replaces the older one. The
// counter gives the main, probe and salvage connections separate names; only uniqueness matters,
// so relaxed ordering is enough.
QString nextOutboxConnection()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("velk-outbox-") + QString::number(counter.fetchAndAddRelaxed(1));
}

// The database file with its WAL and index, kept together for whoever
// looks into what went wrong.
QString moveStoreAside(const QString &path)
{
    const QString stamp = Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    // Two moves within one millisecond would get the same stamp; the second then becomes "...-1",
    // the next "...-2", so no file set aside earlier is replaced.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + u'-' + QString::number(n);
    // The database goes first: if it cannot be renamed, its WAL has not been touched and the empty
    // result tells open to stop.
    if (!QFile::rename(path, target))
        return {};
    // SQLite finds the WAL by appending "-wal" to the database's name, so the suffix goes after
    // the new name. Left behind, the WAL would sit beside the fresh store, and commits not yet
    // copied into the database would be missing from the salvage.
    for (const char *suffix : {"-wal", "-shm"}) {
        const QString part = path + QLatin1String(suffix);
        if (QFileInfo::exists(part))
            QFile::rename(part, target + QLatin1String(suffix));
    }
    return target;
}

// The location id a store file holds; empty when it holds none (or cannot
// be read).
QString storedLocationId(const QString &path)
{
    QString id;
    // The inner block ends the lives of the query and the handle before removeDatabase, which
    // needs a connection nobody uses any more.
    const QString name = nextOutboxConnection();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            // A file without a meta table fails this query and gives an empty id, the same answer
            // as a store that never recorded one.
            if (q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'locationId'")) && q.next())
                id = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return id;
}

// A store the earlier rule named: taken by the location when it holds no id
// (written before ids were kept) or this one.
void moveEarlierStore(const QString &locationId, const QString &path)
{
    const QString dir = OutboxJournal::folder();
    const QString earlier =
        QDir(dir).filePath(OutboxJournal::safeName(locationId) + QStringLiteral(".sqlite"));
    // Nothing to do when both rules give the same name or no earlier file exists. A store already
    // under the present name wins and is not overwritten.
    if (earlier == path || QFileInfo::exists(path) || !QFileInfo::exists(earlier))
        return;
    // Under the earlier rule "a/b" and "a_b" shared a file. If it names "a_b", the start of "a/b"
    // leaves it where it is.
    const QString holder = storedLocationId(earlier);
    if (!holder.isEmpty() && holder != locationId)
        return;
    // The WAL and its index belong to the file by name: they go with it.
    if (!QFile::rename(earlier, path)) {
        qCWarning(lcSync).noquote() << "OutboxDb: could not move" << earlier << "to" << path;
        return;
    }
    for (const char *suffix : {"-wal", "-shm"}) {
        const QString part = earlier + QLatin1String(suffix);
        if (QFileInfo::exists(part))
            QFile::rename(part, path + QLatin1String(suffix));
    }
    qCInfo(lcSync).noquote() << "OutboxDb: moved" << earlier << "to" << path;
}

// The query must stand on a row and select the entry as its second column, as the list reads here
// do. Valid JSON that is not an object, such as [1], counts as unreadable too.
std::optional<Json> entryOf(const QSqlQuery &query)
{
    const QByteArray text = query.value(1).toByteArray();
    auto parsed = json::tryParse(text);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
}

// What a damaged store still gives. A broken page ends a scan, so each
// list is read from both ends: the rows before the damage and after it.
struct Salvage
{
    OutboxDb::Contents contents;
    // Entries that were not read back; while `exact` is false this is a lower bound.
    int lost = 0;
    bool exact = true;
};

// Opens the moved file read-only and collects its entries, so the evidence stays as found.
// Duplicates and delivered sales are dropped without being counted as lost.
Salvage salvageStore(const QString &path)
{
    Salvage salvage;
    const QString name = nextOutboxConnection();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            salvage.lost = 1;
            salvage.exact = false;
        } else {
            // Shared by both lists. The outbox is read first, so an entry found in both stays
            // queued and its refused copy is dropped.
            QSet<QString> uuids;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            const auto readList = [&](const QString &table, QList<Json> &entries) {
                // Keyed by row, so entries that the descending scan adds in reverse still come out
                // in list order.
                QMap<qint64, Json> rows;
                QSet<qint64> unreadable;
                bool whole = false;
                // With rows 1 to 10 and a broken page holding 5 and 6, the ascending scan gives 1
                // to 4 and the descending one 10 to 7. The second scan runs only when the first
                // did not reach the end.
                for (const char *order : {"ASC", "DESC"}) {
                    if (!q.exec(QStringLiteral("SELECT row, entry FROM %1 ORDER BY row %2")
                                    .arg(table, QLatin1String(order))))
                        continue;
                    while (q.next()) {
                        const qint64 row = q.value(0).toLongLong();
                        // Meeting a known row means there is no gap between the scans. The query
                        // has no error at this point, so the list then counts as whole.
                        if (rows.contains(row) || unreadable.contains(row))
                            break; // the two scans met
                        if (auto entry = entryOf(q))
                            rows.insert(row, std::move(*entry));
                        else
                            unreadable.insert(row);
                    }
                    // next() returns false at the end of the rows and on a read error alike; only
                    // lastError tells them apart.
                    whole = q.lastError().type() == QSqlError::NoError;
                    if (whole)
                        break; // read to the end
                }
                for (Json &entry : rows) {
                    // Two rows under one clientUuid would send one sale twice.
                    const QString uuid = QString::fromStdString(entry.value("clientUuid", std::string()));
                    if (!uuid.isEmpty() && uuids.contains(uuid))
                        continue;
                    uuids.insert(uuid);
                    entries.append(std::move(entry));
                }
                // Taken from the rows seen, not from the entries kept, so a dropped duplicate is
                // not reported as lost.
                const int read = int(rows.size() + unreadable.size());
                salvage.lost += int(unreadable.size());
                if (whole)
                    return;
                // In the example above a count of 10 against 8 rows read adds 2 to the lost ones.
                // When the count cannot be read either, the total is only a minimum.
                if (q.exec(QStringLiteral("SELECT count(*) FROM ") + table) && q.next())
                    salvage.lost += std::max(0, q.value(0).toInt() - read);
                else
                    salvage.exact = false;
            };
            OutboxQueues &queues = salvage.contents.queues;
            readList(QStringLiteral("outbox"), queues.outbox);
            readList(QStringLiteral("rejected"), queues.rejected);
            if (q.exec(QStringLiteral("SELECT uuid FROM delivered ORDER BY row"))) {
                while (q.next())
                    queues.delivered.append(q.value(0).toString());
            }
            // A list that could not be counted may have added nothing to the total; the owner is
            // still told of at least one.
            if (!salvage.exact)
                salvage.lost = std::max(salvage.lost, 1);
            // A sale the service already took is not sent again.
            const QSet<QString> delivered(queues.delivered.cbegin(), queues.delivered.cend());
            queues.outbox.removeIf([&](const Json &entry) {
                return delivered.contains(QString::fromStdString(entry.value("clientUuid", std::string())));
            });
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return salvage;
}

} // namespace

OutboxDb::OutboxDb(QString path, QString locationId, int deliveredKept)
    : m_path(std::move(path))
    , m_locationId(std::move(locationId))
    , m_deliveredKept(deliveredKept)
{}

OutboxDb::~OutboxDb()
{
    close();
}

// The prepared queries hold the connection, so they go first, then the handle, then the registered
// name. A repeated call does nothing, which lets the failure paths close before the destructor
// does.
void OutboxDb::close()
{
    for (auto *q : {&m_insertOutbox, &m_updateOutbox, &m_deleteOutbox, &m_insertRejected, &m_deleteRejected,
                    &m_addDelivered, &m_trimDelivered})
        q->reset();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
}

void OutboxDb::setAutoCheckpointPages(int pages)
{
    g_autoCheckpointPages = pages;
}

QString OutboxDb::fileName(const QString &locationId)
{
    return locationFileStem(locationId) + QStringLiteral(".sqlite");
}

// Empty when there is no outbox folder; open then returns without a store.
QString OutboxDb::filePath(const QString &locationId)
{
    const QString dir = OutboxJournal::folder();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(fileName(locationId));
}

bool OutboxDb::exec(QSqlQuery &query)
{
    if (query.exec())
        return true;
    qCWarning(lcSync).noquote() << "OutboxDb:" << query.lastError().text();
    return false;
}

// On failure, `damaged` tells open whether to move the file aside and try again. When it stays
// false the file is left in place and no store is returned.
bool OutboxDb::openConnection(bool &damaged)
{
    damaged = false;
    m_name = nextOutboxConnection();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(m_path);
    if (!m_db.open()) {
        close();
        return false;
    }
    // Nothing is written before the file is known to be ours (or empty): a
    // damaged or foreign file is moved aside as it was found.
    const auto failed = [&](QSqlQuery &q) {
        const QSqlError error = q.lastError();
        // SQLITE_NOTADB (26), SQLITE_CORRUPT (11), or tables not of our shape.
        const QString code = error.nativeErrorCode();
        // Other codes, such as 5 for a busy file, say nothing about the content, so a good queue
        // is not moved away over a passing lock.
        damaged = code == u"26" || code == u"11" || code == u"1";
        qCWarning(lcSync).noquote() << "OutboxDb: cannot open" << m_path << ':' << error.text();
        close();
        return false;
    };
    {
        QSqlQuery q(m_db);
        // The timeout comes first so that the reads after it wait up to three seconds for a lock.
        // SQLite reads the file lazily, so a file that is no database shows up at the count, not
        // at open().
        if (!q.exec(QStringLiteral("PRAGMA busy_timeout = 3000")) ||
            !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
            return failed(q);
        // A count of zero is a new or empty file, which has no tables to check.
        if (q.value(0).toInt() > 0) {
            // LIMIT 0 makes SQLite resolve the table and column names without fetching rows, so
            // this checks the shape, not the content.
            for (const char *sql :
                 {"SELECT key, value FROM meta LIMIT 0", "SELECT row, entry FROM outbox LIMIT 0",
                  "SELECT row, entry FROM rejected LIMIT 0", "SELECT row, uuid FROM delivered LIMIT 0"}) {
                if (!q.exec(QLatin1String(sql)))
                    return failed(q);
            }
            if (!q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'locationId'")))
                return failed(q);
            if (q.next() && q.value(0).toString() != m_locationId) {
                // Another location's queue: read as this one's, its sales
                // would go to the wrong place.
                qCWarning(lcSync).noquote() << "OutboxDb:" << m_path << "holds another location's queue";
                damaged = true;
                // Tells open that the file may be moved aside but its entries must not be
                // salvaged.
                m_foreign = true;
                close();
                return false;
            }
        }
    }
    const QString statements[] = {
        QStringLiteral("PRAGMA journal_mode = WAL"),
        QStringLiteral("PRAGMA synchronous = FULL"),
        QStringLiteral("PRAGMA wal_autocheckpoint = ") + QString::number(g_autoCheckpointPages),
        // After the move of a long queue the WAL would keep its size for good.
        QStringLiteral("PRAGMA journal_size_limit = 4194304"),
        QStringLiteral("BEGIN"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS outbox (row INTEGER PRIMARY KEY, entry BLOB NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS rejected (row INTEGER PRIMARY KEY, entry BLOB NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS delivered (row INTEGER PRIMARY KEY, uuid TEXT NOT NULL)"),
        QStringLiteral("COMMIT"),
    };
    for (const QString &sql : statements) {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            return failed(q);
    }
    {
        // From now on the store names its location. A store that cannot take
        // the id cannot take entries either; its queue still reads.
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("SELECT 1 FROM meta WHERE key = 'locationId'")) && !q.next()) {
            q.finish();
            q.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES ('locationId', ?)"));
            q.addBindValue(m_locationId);
            exec(q);
        }
    }
    // The queries are optional because they can only be built once the connection exists.
    const auto prepare = [this](std::optional<QSqlQuery> &q, const char *sql) {
        q.emplace(m_db);
        return q->prepare(QLatin1String(sql));
    };
    // Comes after the tables are made, since preparing compiles against them. The statements are
    // then reused with new values for later changes.
    const bool prepared =
        prepare(m_insertOutbox, "INSERT OR REPLACE INTO outbox (row, entry) VALUES (?, ?)") &&
        prepare(m_updateOutbox, "UPDATE outbox SET entry = ? WHERE row = ?") &&
        prepare(m_deleteOutbox, "DELETE FROM outbox WHERE row = ?") &&
        prepare(m_insertRejected, "INSERT OR REPLACE INTO rejected (row, entry) VALUES (?, ?)") &&
        prepare(m_deleteRejected, "DELETE FROM rejected WHERE row = ?") &&
        prepare(m_addDelivered, "INSERT INTO delivered (uuid) VALUES (?)") &&
        prepare(m_trimDelivered, "DELETE FROM delivered WHERE row <= "
                                 "(SELECT row FROM delivered ORDER BY row DESC LIMIT 1 OFFSET ?)");
    if (!prepared) {
        close();
        return false;
    }
    return true;
}

// Reads the lists in row order. `fresh` means that the 'form' mark is absent; writeAll sets that
// mark in the same transaction as the queues, so it cannot stand for a half-written move.
bool OutboxDb::readAll(Contents &contents, bool &fresh)
{
    contents = {};
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'form'")))
        return false;
    fresh = !q.next();
    q.finish();

    qint64 highest = 0;
    const auto readList = [&](const char *sql, QList<Json> &entries, QList<qint64> &rows) {
        if (!q.exec(QLatin1String(sql)))
            return false;
        while (q.next()) {
            const qint64 row = q.value(0).toLongLong();
            // Counted before the entry is parsed, so the number of a skipped row is not handed out
            // again; INSERT OR REPLACE would overwrite that row.
            highest = std::max(highest, row);
            if (auto entry = entryOf(q)) {
                // The entry and its row are appended together, or neither is: later updates and
                // deletes find the row by the entry's position.
                entries.append(std::move(*entry));
                rows.append(row);
            } else {
                qCWarning(lcSync).noquote() << "OutboxDb: an unreadable row" << row << "is skipped";
            }
        }
        return q.lastError().type() == QSqlError::NoError;
    };
    if (!readList("SELECT row, entry FROM outbox ORDER BY row", contents.queues.outbox,
                  contents.outboxRows) ||
        !readList("SELECT row, entry FROM rejected ORDER BY row", contents.queues.rejected,
                  contents.rejectedRows))
        return false;
    if (!q.exec(QStringLiteral("SELECT uuid FROM delivered ORDER BY row")))
        return false;
    while (q.next())
        contents.queues.delivered.append(q.value(0).toString());
    if (q.lastError().type() != QSqlError::NoError)
        return false;
    // Both lists draw from one sequence: outbox rows 4 and 7 with a refused row 9 give 10, and an
    // empty store starts at 1.
    m_nextRow = highest + 1;
    return true;
}

OutboxDb::Opened OutboxDb::open(const QString &locationId, int deliveredKept)
{
    Opened opened;
    const QString path = filePath(locationId);
    if (path.isEmpty())
        return opened;
    // Must come before the connection is opened, because opening creates a file at this path and
    // the earlier store would then no longer be moved.
    moveEarlierStore(locationId, path);
    bool foreign = false;
    // The second attempt runs only after a damaged or foreign file was moved away, and it meets an
    // empty path. If it fails as well, no store is returned.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<OutboxDb> db(new OutboxDb(path, locationId, deliveredKept));
        bool damaged = false;
        if (db->openConnection(damaged)) {
            if (db->readAll(opened.contents, opened.fresh)) {
                // Another location's queue is only moved aside: none of its
                // sales are this location's to send.
                if (!opened.movedAside.isEmpty() && !foreign)
                    db->takeSalvage(opened);
                opened.db = std::move(db);
                return opened;
            }
            // The tables had the right shape but their rows did not read, so this file takes the
            // same way as a corrupt one.
            damaged = true;
        }
        // Noted before the object goes; the connection must in turn be closed before its file is
        // renamed.
        foreign = foreign || db->m_foreign;
        db.reset();
        if (!damaged || attempt > 0)
            break;
        opened.movedAside = moveStoreAside(path);
        if (opened.movedAside.isEmpty()) {
            qCWarning(lcSync).noquote() << "OutboxDb: a damaged store could not be moved aside:" << path;
            break;
        }
        qCWarning(lcSync).noquote() << "OutboxDb: damaged store moved to" << opened.movedAside;
    }
    // A failed read may have filled part of the lists; without a store the caller gets none of
    // them.
    opened.contents = {};
    opened.fresh = false;
    return opened;
}

// Needs the fresh store open and the old file already moved. The loss is recorded first, so the
// owner hears of it even when no entry could be read.
void OutboxDb::takeSalvage(Opened &opened)
{
    Salvage salvage = salvageStore(opened.movedAside);
    opened.setAside = salvage.lost;
    opened.setAsideExact = salvage.exact;
    const OutboxQueues &queues = salvage.contents.queues;
    // `fresh` stays true here, so the caller still does its first writeAll.
    if (queues.outbox.isEmpty() && queues.rejected.isEmpty() && queues.delivered.isEmpty())
        return;
    if (!writeAll(salvage.contents)) {
        // Still in the file moved aside; counted as set aside with the rest.
        qCWarning(lcSync).noquote() << "OutboxDb: the entries read back could not be stored";
        // With 2 lost, 5 queued and 1 refused, the count becomes 8. Delivered ids are not entries
        // and are left out.
        opened.setAside += int(queues.outbox.size() + queues.rejected.size());
        return;
    }
    qCWarning(lcSync).noquote() << "OutboxDb: read back" << queues.outbox.size() << "queued and"
                                << queues.rejected.size() << "refused entries," << salvage.lost
                                << "set aside";
    // Moved only after the log line, because `queues` refers into this object. The store now
    // carries the 'form' mark, so the caller must not migrate over the salvaged entries.
    opened.contents = std::move(salvage.contents);
    opened.fresh = false;
}

// Binds by position, in the order of the prepared SQL, and must run inside the transaction of
// commitChanges. Deleting or updating a row that is not there still counts as success.
bool OutboxDb::execChange(const Change &c)
{
    QSqlQuery *q = nullptr;
    switch (c.op) {
    case Change::Op::InsertOutbox:
    case Change::Op::InsertRejected:
        q = c.op == Change::Op::InsertOutbox ? &*m_insertOutbox : &*m_insertRejected;
        q->bindValue(0, c.row);
        q->bindValue(1, c.text);
        break;
    case Change::Op::UpdateOutbox:
        q = &*m_updateOutbox;
        // The UPDATE statement names the entry before the row, the reverse of the inserts.
        q->bindValue(0, c.text);
        q->bindValue(1, c.row);
        break;
    case Change::Op::DeleteOutbox:
    case Change::Op::DeleteRejected:
        q = c.op == Change::Op::DeleteOutbox ? &*m_deleteOutbox : &*m_deleteRejected;
        q->bindValue(0, c.row);
        break;
    case Change::Op::AddDelivered:
        q = &*m_addDelivered;
        // Bound as a string so that it is stored as text; a byte array would be stored as a blob.
        // The change's row is not used, since SQLite numbers this table itself.
        q->bindValue(0, QString::fromUtf8(c.text));
        break;
    }
    return exec(*q);
}

// The single way queue edits reach the disk. The first failing step skips the rest and rolls back,
// so the stored queues are either as before or fully changed.
bool OutboxDb::commitChanges(const QList<Change> &changes, bool replaceAll)
{
    if (!m_db.transaction())
        return false;
    bool ok = true;
    // The deletes share the transaction with the inserts below, so a kill between them brings back
    // the old queues, not empty ones.
    if (replaceAll) {
        QSqlQuery q(m_db);
        ok = q.exec(QStringLiteral("DELETE FROM outbox")) && q.exec(QStringLiteral("DELETE FROM rejected")) &&
             q.exec(QStringLiteral("DELETE FROM delivered")) &&
             q.exec(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('form', '1')"));
    }
    bool delivered = false;
    for (qsizetype i = 0; ok && i < changes.size(); ++i) {
        ok = execChange(changes[i]);
        delivered = delivered || changes[i].op == Change::Op::AddDelivered;
    }
    if (ok && delivered) {
        // One trim serves the whole batch. With 500 kept and rows 1 to 503, OFFSET 500 lands on
        // row 3, and rows 1 to 3 go. With 500 or fewer the subquery gives NULL, which matches
        // nothing.
        m_trimDelivered->bindValue(0, m_deliveredKept);
        ok = exec(*m_trimDelivered);
    }
    if (ok && m_db.commit())
        return true;
    qCWarning(lcSync).noquote() << "OutboxDb: a change was not stored:" << m_db.lastError().text();
    m_db.rollback();
    return false;
}

bool OutboxDb::apply(const QList<Change> &changes)
{
    // An empty batch succeeds without a transaction, so it costs no sync.
    return changes.isEmpty() || commitChanges(changes, false);
}

bool OutboxDb::writeAll(Contents &contents)
{
    QList<Change> changes;
    // Kept apart until the commit, so a failed write leaves the caller's row lists as they were.
    // The numbers drawn are not given back; gaps do no harm, as only the order counts.
    QList<qint64> outboxRows, rejectedRows;
    for (const Json &entry : contents.queues.outbox) {
        outboxRows.append(nextRow());
        changes.append({Change::Op::InsertOutbox, outboxRows.last(), json::dump(entry)});
    }
    for (const Json &entry : contents.queues.rejected) {
        // Numbering goes on from the outbox: on a new store two queued entries get rows 1 and 2,
        // and a refused one gets 3.
        rejectedRows.append(nextRow());
        changes.append({Change::Op::InsertRejected, rejectedRows.last(), json::dump(entry)});
    }
    for (const QString &uuid : contents.queues.delivered)
        changes.append({Change::Op::AddDelivered, 0, uuid.toUtf8()});
    if (!commitChanges(changes, true))
        return false;
    contents.outboxRows = std::move(outboxRows);
    contents.rejectedRows = std::move(rejectedRows);
    return true;
}

} // namespace velk::sync
