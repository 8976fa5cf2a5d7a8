#pragma once

#include "core/json.h"
#include "platform/namespaces.h"
#include "sync/outbox_queues.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>
#include <optional>

namespace velk::sync {

// A location's outbox queues on the device: one SQLite file per location in
// the outbox folder, one row per entry, in WAL mode with a full sync on every
// commit.
//
// The file is named after the location id, one name per id: "<id>.sqlite"
// when the id is short and made of letters, digits, '_' and '-' only, else
// its readable part, '~' (which no such id holds) and a hash of the whole
// id. The store keeps the id inside and is read only by that location; one
// that names another id is set aside like a damaged one. A store the earlier
// rule named (characters outside the safe set as '_', so "a/b" and "a_b"
// shared "a_b.sqlite") moves to the location's name when that location
// starts, unless it names another id.
//
// Making one entry durable costs writing that row and one sync of the WAL,
// whatever else waits: nothing is rewritten for an enqueue. A kill at any
// moment leaves every committed change and nothing of an unfinished one
// (SQLite ignores a WAL frame that was not committed whole).
//
// Rows are numbered by the caller (nextRow), so changes can be collected
// before they are written and still name the rows they touch; each list's
// rows rise in list order. A batch of changes is written in one transaction
// or not at all.
//
// A file that is not a database, or whose queues do not read, is damaged: it
// is moved aside (never written over) and a fresh store takes its place,
// holding every entry that still reads in the old one, each under its own
// clientUuid, so the service takes none of them twice; what does not read
// stays in the file moved aside and is counted for the owner.
class OutboxDb
{
public:
    // One edit of the stored queues.
    struct Change
    {
        enum class Op {
            InsertOutbox,   // row, entry
            UpdateOutbox,   // row, entry
            DeleteOutbox,   // row
            InsertRejected, // row, entry
            DeleteRejected, // row
            AddDelivered,   // text: the clientUuid; the oldest beyond kDeliveredKept go
        };
        Op op;
        qint64 row = 0;
        QByteArray text; // the entry's JSON, or the clientUuid
    };

    // What the store holds: the queues and, in step with the outbox and
    // rejected lists, the rows they are stored in.
    struct Contents
    {
        OutboxQueues queues;
        QList<qint64> outboxRows;
        QList<qint64> rejectedRows;
    };

    struct Opened
    {
        std::unique_ptr<OutboxDb> db; // null when no store can be had
        // The queues were never stored in this form: the caller migrates
        // (writeAll) before it writes anything else.
        bool fresh = false;
        Contents contents;
        QString movedAside; // a damaged store went here
        // Entries of the damaged store that could not be read back; they stay
        // in the file moved aside. None when nothing was damaged; when the
        // store did not read far enough to tell how many, at least one.
        int setAside = 0;
        bool setAsideExact = true;
    };

    // Opens (and makes) the location's store and reads it back: rows that
    // are not JSON objects are skipped, nothing else is parsed twice.
    static Opened open(const QString &locationId, int deliveredKept);

    ~OutboxDb();
    OutboxDb(const OutboxDb &) = delete;
    OutboxDb &operator=(const OutboxDb &) = delete;

    // A row number not used before by this store.
    qint64 nextRow() { return m_nextRow++; }

    // Writes the changes in one transaction, durably; false (and nothing
    // written) when the disk refused.
    bool apply(const QList<Change> &changes);

    // Replaces everything with these queues and marks the store as holding
    // them, in one transaction; the rows are filled in. False when it could
    // not be written.
    bool writeAll(Contents &contents);

    static QString filePath(const QString &locationId);
    static QString fileName(const QString &locationId);

    // Pages of WAL after which SQLite copies it back into the database
    // (its default 1000); tests make it small so that kills land in it.
    static void setAutoCheckpointPages(int pages);

private:
    OutboxDb(QString path, QString locationId, int deliveredKept);
    bool openConnection(bool &damaged);
    bool readAll(Contents &contents, bool &fresh);
    // Takes into this fresh store what still reads in the damaged one.
    void takeSalvage(Opened &opened);
    bool exec(QSqlQuery &query);
    bool execChange(const Change &change);
    bool commitChanges(const QList<Change> &changes, bool replaceAll);
    void close();

    QString m_path;
    QString m_locationId;
    QString m_name;
    int m_deliveredKept;
    qint64 m_nextRow = 1;
    bool m_foreign = false; // the file holds another location's queue
    QSqlDatabase m_db;
    std::optional<QSqlQuery> m_insertOutbox, m_updateOutbox, m_deleteOutbox, m_insertRejected,
        m_deleteRejected, m_addDelivered, m_trimDelivered;
};

} // namespace velk::sync
