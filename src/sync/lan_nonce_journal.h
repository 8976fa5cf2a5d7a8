#pragma once

#include "platform/namespaces.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace velk::sync {

// The main till's copy on the disk of the nonces its LAN window remembers, so
// that a request played again after a restart is refused as before it. One
// line per nonce, appended; the till answers a request only once its line is
// on the disk.
//
// Lines are written and synced on a thread of the journal's own, never on the
// thread that answers the tills, and every line that comes while one write is
// under way goes into the next: a burst of requests costs one sync. The file
// is rewritten with only the nonces that still matter when it opens, after a
// write failed, and whenever it holds more lines than those.
class LanNonceJournal : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        QByteArray nonce;
        qint64 untilMs = 0;
    };
    // Every entry that still matters now, those recorded since included: what
    // a rewrite keeps.
    using Live = std::function<QList<Entry>()>;
    using Written = std::function<void(bool written)>;

    // A file larger than this is not read back (it cannot be ours).
    static constexpr qint64 kMostBytes = 64 * 1024 * 1024;
    // Appended lines that may pile up before a rewrite, at the least.
    static constexpr qsizetype kRewriteAfter = 4096;

    explicit LanNonceJournal(QObject *parent = nullptr);
    // Waits for a write under way; entries still waiting are dropped untold.
    ~LanNonceJournal() override;

    // The journal's file beside the preferences database at `prefsPath`
    // (empty when that has no path).
    static QString pathBeside(const QString &prefsPath);

    // The entries in the file at `path`: none for a missing file, nullopt for
    // one that is there and cannot be read whole. Lines that do not read
    // (a write cut short by a crash) are skipped.
    static std::optional<QList<Entry>> read(const QString &path);

    // Writes go to `path` from now on; the first one replaces the file with
    // what `live` gives. Reopening another path waits for the write under way.
    void open(const QString &path, Live live);
    bool isOpen() const { return !m_path.isEmpty(); }
    const QString &path() const { return m_path; }

    // Adds the entry to the next write; `then` is told, on this thread, once
    // its line is on the disk (true) or could not be written (false).
    void record(const Entry &entry, Written then);
    // The next write replaces the file with what `live` gives; `then` is told
    // as for record.
    void rewrite(Written then);
    // Entries and rewrites not yet told.
    int waiting() const { return m_waiting; }

private:
    struct Batch
    {
        QByteArray lines;
        qsizetype entries = 0;
        bool rewrite = false;
        QList<Written> then;
    };
    struct Disk;

    QCoro::Task<> write();

    QString m_path;
    Live m_live;
    std::shared_ptr<Disk> m_disk;
    Batch m_next;
    bool m_writing = false;
    bool m_mustRewrite = false;
    qsizetype m_appended = 0; // lines appended since the last rewrite
    qsizetype m_kept = 0;     // lines the last rewrite wrote
    int m_waiting = 0;
    QThreadPool m_pool; // one thread: writes in order, one at a time
};

} // namespace velk::sync
